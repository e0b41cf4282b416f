#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/PrefsRow.h"
#include "platform/SaveFolderLock.h"

struct sqlite3_stmt;

namespace lumika {

// The game's persistent key/value store (one SQLite file, see docs/save-format.md).
//
// Reads are served from memory. Writes change memory at once and are written to disk by
// Commit, which the engine calls at the end of every frame and on pause and quit: a killed
// process loses at most the frame that was not committed yet.
class Prefs {
public:
    using ValueType = PrefsValueType;

    // Opens or creates the store and holds it, and its folder, for this object's life. A file
    // that is not a usable store of ours is renamed aside (logged) and a fresh store starts;
    // when only some rows cannot be read, the fresh store starts with the rows that can.
    // Throws StoreBusyError, having changed nothing, while another game holds the store, and
    // StartupError when no store can be created.
    static std::unique_ptr<Prefs> Open(const std::filesystem::path& file);
    // A store that lives and dies with the object.
    static std::unique_ptr<Prefs> InMemory();

    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;
    // Commits what is pending.
    ~Prefs();

    // A key is read with the type it was written with; any other read gives the default.
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    bool HasKey(std::string_view key) const;
    ValueType TypeOf(std::string_view key) const;

    // Writing a key with the other type replaces it. Keys are never deleted.
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int32_t value);

    // Writes every key changed since the last successful commit in one transaction.
    // Never throws: a failure is logged and the same changes are tried again next time.
    void Commit();
    size_t PendingCount() const { return pending_.size(); }

    // Every key, in no particular order. `text` is empty for Int keys, `value` 0 for Text keys.
    void ForEach(const std::function<void(std::string_view key, ValueType type,
                                          std::string_view text, int32_t value)>& visit) const;
    size_t KeyCount() const { return values_.size(); }

    // One key as Digest sees it.
    using Row = PrefsRow;
    // A stable 64-bit hash (FNV-1a) of the whole content: every key in byte order with its
    // type and value. The same content gives the same digest on every machine and in every run.
    uint64_t Digest() const;
    // The same hash over rows in any order, for tools that read a store file themselves.
    static uint64_t DigestOf(std::vector<Row> rows);
    // A digest as the tools print it: 16 hex digits.
    static std::string DigestText(uint64_t digest);

    // Commits, copies the store to "<file><asideLabel>YYYYMMDD-HHMMSS" (one file, mode 0600)
    // and then puts `rows` (each key once, none Missing) in place of every key in one
    // transaction. Returns the copy's name, empty for an in-memory store. Throws StartupError
    // with the store as it was, and no copy left, when the copy or the transaction fails.
    std::filesystem::path ReplaceAll(const std::vector<Row>& rows, std::string_view asideLabel);

    // From now on writes change nothing: the store keeps what it holds (a save just put in)
    // while the game that runs on the old one's memory comes to its end.
    void Freeze() { frozen_ = true; }

    // Called after every commit that wrote something, when memory and file hold the same
    // content; not for the commit of the store's destruction. Null: none.
    void SetCommitListener(std::function<void()> listener) {
        commitListener_ = std::move(listener);
    }
    // Called as ReplaceAll begins, before it commits what is pending. Null: none.
    void SetReplaceListener(std::function<void()> listener) {
        replaceListener_ = std::move(listener);
    }

private:
    struct Value {
        ValueType type = ValueType::Missing;
        int32_t number = 0;
        bool pending = false;
        std::string text;
    };
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    using Map = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

    // Takes the connection over.
    explicit Prefs(sqlite3* db);

    const Value* Find(std::string_view key) const;
    Map::value_type& Entry(std::string_view key);
    void MarkPending(Map::value_type& entry);
    void Prepare();
    // Keeps the rows in memory, the first of a key that comes twice.
    void Hold(std::vector<Row> rows);
    // Empty on success, else SQLite's message.
    std::string WritePending();
    // Writes pending_[first, first + rows) with one statement.
    bool UpsertPending(size_t first, size_t rows);
    // Puts `rows` in place of every key, in one transaction; false when that failed.
    bool WriteAll(const std::vector<Row>& rows);
    // SQLite's message of the failure; rolls back what is still open.
    std::string Abandon();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    static constexpr size_t kRowsPerStatement = 8;
    // upserts_[n - 1] writes n rows.
    std::array<sqlite3_stmt*, kRowsPerStatement> upserts_{};
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    Map values_;
    // Map nodes never move and keys are never erased, so these stay valid.
    std::vector<Map::value_type*> pending_;
    bool failing_ = false;
    bool frozen_ = false;
    std::function<void()> commitListener_;
    std::function<void()> replaceListener_;
    // Holds nothing for an in-memory store. Last, so the folder is let go as soon as the
    // connection has closed.
    SaveFolderLock folderLock_;
};

}  // namespace lumika
