#pragma once

#include <string>
#include <vector>

#include "platform/PrefsRow.h"

// What a store file of ours holds (docs/save-format.md, "The store"): the prefs table, the
// checks that a file holds that table and nothing else, and its rows.
namespace lumika::prefs_schema {

// On-disk codes of the `type` column.
constexpr int kTypeText = 1;
constexpr int kTypeInt = 2;

// The file is not a store of ours; `what` says why, for the log.
struct Damage {
    std::string what;
};

// Runs `sql` to its end. Throws Damage for data SQLite calls malformed, StoreBusyError while
// another connection holds the file and StartupError for anything else.
void Exec(sqlite3* db, const char* sql);

// Creates the table and marks the file as ours, in one transaction.
void CreateSchema(sqlite3* db);

// False for an empty database that is ours to fill, true for a store of ours; throws Damage
// for anything else.
bool CheckSchema(sqlite3* db);

struct Rows {
    // In the table's order; Text rows hold no number, Int rows no text.
    std::vector<PrefsRow> good;
    // Each row that does not read, described for the log.
    std::vector<std::string> dropped;
};
// Every row of the table, sorted into those that read well and those that do not.
Rows ReadRows(sqlite3* db);

}  // namespace lumika::prefs_schema
