#include "platform/PrefsSchema.h"

#include <sqlite3.h>

#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/Errors.h"

namespace lumika::prefs_schema {

namespace {

// "LMKA": tells our store apart from any other SQLite file.
constexpr int32_t kApplicationId = 0x4C4D4B41;
constexpr int32_t kFormatVersion = 1;

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
    "text_value TEXT, int_value INTEGER) WITHOUT ROWID";
constexpr const char* kColumns[] = {"key", "type", "text_value", "int_value"};

class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        const int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
        if (rc != SQLITE_OK) {
            Raise(rc);
        }
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // True while a row is available.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) {
            return true;
        }
        if (rc != SQLITE_DONE) {
            Raise(rc);
        }
        return false;
    }
    sqlite3_stmt* Get() const { return stmt_; }
    std::string_view Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text == nullptr
                   ? std::string_view{}
                   : std::string_view(text,
                                      static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
    }

private:
    // Data that SQLite calls malformed is damage; anything else (I/O, permissions, locks) is
    // the machine's fault and must not cost the player the file.
    [[noreturn]] void Raise(int rc) const {
        const int primary = rc & 0xff;
        std::string message = sqlite3_errmsg(db_);
        if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT) {
            throw Damage{message};
        }
        if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
            throw StoreBusyError(message);
        }
        throw StartupError(message);
    }

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

int64_t QueryInt(sqlite3* db, const char* sql) {
    Statement statement(db, sql);
    return statement.Step() ? sqlite3_column_int64(statement.Get(), 0) : 0;
}

// False for an empty database, true for one marked as ours in this format; throws Damage for
// a file that is not SQLite, fails its check or is marked by another program or version.
bool CheckHeader(sqlite3* db) {
    // The first read parses the header: a file that is not SQLite fails here.
    const int64_t objects = QueryInt(db, "SELECT count(*) FROM sqlite_schema");
    {
        Statement check(db, "PRAGMA quick_check");
        if (check.Step() && check.Text(0) != "ok") {
            throw Damage{"integrity check failed: " + std::string(check.Text(0))};
        }
    }
    const int64_t appId = QueryInt(db, "PRAGMA application_id");
    const int64_t version = QueryInt(db, "PRAGMA user_version");
    if (appId == 0 && version == 0 && objects == 0) {
        return false;
    }
    if (appId != kApplicationId) {
        throw Damage{appId == 0 ? "another program's database"
                                : "another program's database (application_id " +
                                      std::to_string(appId) + ")"};
    }
    if (version != kFormatVersion) {
        throw Damage{"unknown format version " + std::to_string(version)};
    }
    return true;
}

// Throws Damage unless the file holds the prefs table alone, with its columns in order.
void CheckTable(sqlite3* db) {
    Statement tables(db, "SELECT type, name FROM sqlite_schema");
    while (tables.Step()) {
        if (tables.Text(0) != "table" || tables.Text(1) != "prefs") {
            throw Damage{"unexpected schema object " + std::string(tables.Text(1))};
        }
    }
    Statement columns(db, "PRAGMA table_info(prefs)");
    size_t count = 0;
    while (columns.Step()) {
        if (count >= std::size(kColumns) || columns.Text(1) != kColumns[count]) {
            throw Damage{"unexpected column " + std::string(columns.Text(1))};
        }
        ++count;
    }
    if (count != std::size(kColumns)) {
        throw Damage{"the prefs table lacks columns"};
    }
}

const char* ColumnKind(int kind) {
    switch (kind) {
        case SQLITE_NULL:
            return "null";
        case SQLITE_INTEGER:
            return "integer";
        case SQLITE_FLOAT:
            return "fraction";
        case SQLITE_TEXT:
            return "text";
        default:
            return "blob";
    }
}

// Reads the value of the current row into `row`, or says why it does not read. Each kind is
// asked before its column is read as a number: SQLite may convert a value in place.
std::string ReadValue(const Statement& rows, PrefsRow& row) {
    sqlite3_stmt* statement = rows.Get();
    const int64_t type = sqlite3_column_int64(statement, 1);
    const int textKind = sqlite3_column_type(statement, 2);
    const int intKind = sqlite3_column_type(statement, 3);
    const int64_t number = sqlite3_column_int64(statement, 3);
    if (type == kTypeText && textKind == SQLITE_TEXT) {
        row.type = PrefsValueType::Text;
        row.text = rows.Text(2);
        return {};
    }
    if (type == kTypeInt && intKind == SQLITE_INTEGER &&
        number >= std::numeric_limits<int32_t>::min() &&
        number <= std::numeric_limits<int32_t>::max()) {
        row.type = PrefsValueType::Int;
        row.number = static_cast<int32_t>(number);
        return {};
    }
    if (type == kTypeText) {
        return "a text key holding a " + std::string(ColumnKind(textKind));
    }
    if (type == kTypeInt) {
        return intKind == SQLITE_INTEGER
                   ? "an int key holding " + std::to_string(number) + ", beyond 32 bits"
                   : "an int key holding a " + std::string(ColumnKind(intKind));
    }
    return "unknown type " + std::string(rows.Text(1));
}

// Reads the current row into `row`; empty when it reads well, else the row described.
std::string ReadRow(const Statement& rows, PrefsRow& row) {
    const int keyKind = sqlite3_column_type(rows.Get(), 0);
    if (keyKind != SQLITE_TEXT) {
        return "a row whose key is not text but a " + std::string(ColumnKind(keyKind));
    }
    row.key = rows.Text(0);
    const std::string problem = ReadValue(rows, row);
    return problem.empty() ? problem : "key \"" + row.key + "\" (" + problem + ")";
}

}  // namespace

void Exec(sqlite3* db, const char* sql) {
    Statement statement(db, sql);
    while (statement.Step()) {
    }
}

void CreateSchema(sqlite3* db) {
    Exec(db, "BEGIN IMMEDIATE");
    Exec(db, kCreateTable);
    Exec(db, ("PRAGMA application_id = " + std::to_string(kApplicationId)).c_str());
    Exec(db, ("PRAGMA user_version = " + std::to_string(kFormatVersion)).c_str());
    Exec(db, "COMMIT");
}

bool CheckSchema(sqlite3* db) {
    if (!CheckHeader(db)) {
        return false;
    }
    CheckTable(db);
    return true;
}

Rows ReadRows(sqlite3* db) {
    Rows out;
    Statement rows(db, "SELECT key, type, text_value, int_value FROM prefs");
    while (rows.Step()) {
        PrefsRow row;
        if (std::string problem = ReadRow(rows, row); !problem.empty()) {
            out.dropped.push_back(std::move(problem));
        } else {
            out.good.push_back(std::move(row));
        }
    }
    return out;
}

}  // namespace lumika::prefs_schema
