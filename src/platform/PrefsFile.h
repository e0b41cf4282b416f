#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PrefsRow.h"

// The store's file on disk (docs/save-format.md, "Checks at open and damaged files"): made
// owner-only, checked before it is read, and set aside rather than overwritten when it is
// not a usable store of ours.
namespace lumika::prefs_file {

// Owner read/write only, for the store, its side files, its lock and its copies.
constexpr mode_t kOwnerOnly = 0600;

// A path as messages and the log show it.
std::string Quoted(const std::filesystem::path& path);
std::filesystem::path WithSuffix(const std::filesystem::path& path, std::string_view suffix);

struct CloseConnection {
    void operator()(sqlite3* db) const;
};
using Connection = std::unique_ptr<sqlite3, CloseConnection>;

struct OpenedStore {
    Connection db;
    std::vector<PrefsRow> rows;
    // The rows came from a file set aside for rows that did not read: the new file lacks them.
    bool salvaged = false;
};

// Creates the folders on the way to `file`; throws StartupError naming them when it cannot.
void CreateFolder(const std::filesystem::path& file);

// Opens `file` as a store of ours with the rows that read well, for a caller that holds its
// folder. A damaged file or log is set aside (logged) and the store starts afresh. Throws
// StoreBusyError while another program holds the file, StartupError when no store can be made.
OpenedStore Open(const std::filesystem::path& file);

// An empty store in memory.
Connection OpenInMemory();

// Copies the store to "<its file><label>YYYYMMDD-HHMMSS" (one file, mode 0600) and returns the
// copy's name; empty for an in-memory store. Throws StartupError when it cannot.
std::filesystem::path CopyAside(sqlite3* db, std::string_view label);

}  // namespace lumika::prefs_file
