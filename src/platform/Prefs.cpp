/*
 * Keeps saved values in memory as a map of typed entries and writes the changed ones to an SQLite
 * table. The getters read only the map; the setters change it and queue the entry in pending_,
 * which Commit writes in one transaction and empties only once that succeeds. Every row goes
 * through the statements made by Prepare, so both ways of creating a store run it before anything
 * can be written. ReplaceAll swaps the whole content in file and memory, and Digest sums up the
 * content in memory, unwritten changes included.
 */
#include "platform/Prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "platform/Errors.h"
#include "platform/Log.h"
#include "platform/PrefsFile.h"
#include "platform/PrefsLogBuffer.h"
#include "platform/PrefsSchema.h"

namespace lumika {

namespace fs = std::filesystem;
using prefs_schema::kTypeInt;
using prefs_schema::kTypeText;

namespace {

// Steps a statement of the store's own to its end and readies it for the next time.
bool Run(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    // Reset also after a failed step, so the statement is not left half run and can be used again.
    // The result is judged by the step's own code: only a statement that ran to its end counts.
    sqlite3_reset(statement);
    return rc == SQLITE_DONE;
}

// Binds one row to the four parameters after `at`; the strings must outlive the step.
void BindRow(sqlite3_stmt* statement, int at, std::string_view key, Prefs::ValueType type,
             std::string_view text, int32_t number) {
    // SQLite numbers parameters from 1, so `at` is 0 for the first row and 4 for the second. The
    // value column the type does not use is set to null.
    sqlite3_bind_text64(statement, at + 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (type == Prefs::ValueType::Text) {
        sqlite3_bind_int(statement, at + 2, kTypeText);
        sqlite3_bind_text64(statement, at + 3, text.data(), text.size(), SQLITE_STATIC,
                            SQLITE_UTF8);
        sqlite3_bind_null(statement, at + 4);
    } else {
        sqlite3_bind_int(statement, at + 2, kTypeInt);
        sqlite3_bind_null(statement, at + 3);
        sqlite3_bind_int(statement, at + 4, number);
    }
}

}  // namespace

std::unique_ptr<Prefs> Prefs::Open(const fs::path& file) {
    prefs_file::CreateFolder(file);
    // Taken before anything in the folder is touched: a second game changes nothing there.
    SaveFolderLock lock(file);
    prefs_file::OpenedStore store = prefs_file::Open(file);
    // Prefs owns the connection from here and closes it even if Prepare throws. Being declared
    // after the lock, it is also destroyed first, so the folder stays locked until the connection
    // is closed.
    std::unique_ptr<Prefs> prefs(new Prefs(store.db.release()));
    prefs->Prepare();
    prefs->Hold(std::move(store.rows));
    if (store.salvaged) {
        // The file they were read from went aside: the new one gets them at once.
        for (auto& entry : prefs->values_) {
            prefs->MarkPending(entry);
        }
        prefs->Commit();
    }
    // As a member, the lock outlives the destructor's body, so the last commit and the close still
    // happen under it.
    prefs->folderLock_ = std::move(lock);
    return prefs;
}

std::unique_ptr<Prefs> Prefs::InMemory() {
    std::unique_ptr<Prefs> prefs(new Prefs(prefs_file::OpenInMemory().release()));
    prefs->Prepare();
    return prefs;
}

Prefs::Prefs(sqlite3* db) : db_(db) {}

Prefs::~Prefs() {
    // The last commit below must not call out to a listener while the store is being destroyed.
    commitListener_ = nullptr;
    // begin_ is null when Prepare failed on its first statement; then there is nothing to commit
    // with.
    if (begin_ != nullptr) {
        Commit();
    }
    // A connection with unfinalized statements refuses to close, so they go first. Finalizing a
    // null one, left by a Prepare that threw halfway, does nothing.
    for (sqlite3_stmt* statement : {begin_, commit_, rollback_}) {
        sqlite3_finalize(statement);
    }
    for (sqlite3_stmt* statement : upserts_) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(db_);
}

void Prefs::Prepare() {
    const auto prepare = [this](sqlite3_stmt** target, const std::string& sql) {
        if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, target, nullptr) !=
            SQLITE_OK) {
            throw StartupError(std::string("cannot prepare the store's statements: ") +
                               sqlite3_errmsg(db_));
        }
    };
    prepare(&begin_, "BEGIN IMMEDIATE");
    prepare(&commit_, "COMMIT");
    prepare(&rollback_, "ROLLBACK");
    // One statement writes up to kRowsPerStatement rows: a tap's five keys in one step cost a
    // quarter less than five steps of one row.
    std::string values;
    for (size_t rows = 1; rows <= kRowsPerStatement; ++rows) {
        values += rows == 1 ? "(?, ?, ?, ?)" : ", (?, ?, ?, ?)";
        // The statement at index n - 1 writes n rows. A key already in the table has its type and
        // both value columns overwritten, so changing from text to number leaves no old text
        // behind.
        prepare(&upserts_[rows - 1],
                "INSERT INTO prefs(key, type, text_value, int_value) VALUES " + values +
                    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, "
                    "text_value = excluded.text_value, int_value = excluded.int_value");
    }
}

void Prefs::Hold(std::vector<Row> rows) {
    for (Row& row : rows) {
        // Not pending, because these rows came from the file or have just been written to it.
        values_.emplace(std::move(row.key),
                        Value{row.type, row.number, false, std::move(row.text)});
    }
}

const Prefs::Value* Prefs::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    // No conversion between types: a key that holds a number gives the default here, just as a
    // missing key does.
    const Value* value = Find(key);
    return std::string(value != nullptr && value->type == ValueType::Text ? value->text
                                                                          : defaultValue);
}

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) const {
    const Value* value = Find(key);
    return value != nullptr && value->type == ValueType::Int ? value->number : defaultValue;
}

bool Prefs::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

Prefs::ValueType Prefs::TypeOf(std::string_view key) const {
    const Value* value = Find(key);
    return value == nullptr ? ValueType::Missing : value->type;
}

Prefs::Map::value_type& Prefs::Entry(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        return *it;
    }
    return *values_.emplace(std::string(key), Value{}).first;
}

// The flag keeps an entry from being queued twice. A key set three times between commits is
// written once, with its last value, since the queue points at the entry and not at a copy.
void Prefs::MarkPending(Map::value_type& entry) {
    if (!entry.second.pending) {
        entry.second.pending = true;
        pending_.push_back(&entry);
    }
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    if (frozen_) {
        return;
    }
    auto& entry = Entry(key);
    Value& slot = entry.second;
    // Setting the same value again queues nothing, so a frame that changes nothing costs no
    // transaction.
    if (slot.type == ValueType::Text && slot.text == value) {
        return;
    }
    slot.type = ValueType::Text;
    slot.text.assign(value);
    slot.number = 0;
    MarkPending(entry);
}

void Prefs::SetInt(std::string_view key, int32_t value) {
    if (frozen_) {
        return;
    }
    auto& entry = Entry(key);
    Value& slot = entry.second;
    if (slot.type == ValueType::Int && slot.number == value) {
        return;
    }
    slot.type = ValueType::Int;
    slot.number = value;
    slot.text.clear();
    MarkPending(entry);
}

// Returns an empty text on success, else the reason. Rows go in slices: if kRowsPerStatement were
// 8, 19 pending rows would go as 8, 8 and 3. The queue is left for Commit to clear.
std::string Prefs::WritePending() {
    bool ok = Run(begin_);
    for (size_t first = 0; ok && first < pending_.size();) {
        const size_t rows = std::min(kRowsPerStatement, pending_.size() - first);
        ok = UpsertPending(first, rows);
        first += rows;
    }
    ok = ok && Run(commit_);
    if (ok) {
        // The transaction is already committed here, so a failed flush has nothing to roll back.
        // Commit still keeps the rows pending, and the retry upserts the same values again.
        const int flushed = prefs_log::Flush(db_);
        return flushed == SQLITE_OK
                   ? std::string{}
                   : std::string("the log cannot be written: ") + sqlite3_errstr(flushed);
    }
    const std::string error = Abandon();
    return error.empty() ? "unknown error" : error;
}

bool Prefs::UpsertPending(size_t first, size_t rows) {
    sqlite3_stmt* statement = upserts_[rows - 1];
    for (size_t row = 0; row < rows; ++row) {
        const auto& [key, value] = *pending_[first + row];
        // The third row of a slice starts at 8 and fills parameters 9 to 12. The bindings point
        // into the map's own strings, so they are cleared below before a setter can change those.
        BindRow(statement, static_cast<int>(row) * 4, key, value.type, value.text, value.number);
    }
    const bool ok = Run(statement);
    sqlite3_clear_bindings(statement);
    return ok;
}

std::string Prefs::Abandon() {
    // Taken before the rollback, which would replace the connection's last error with its own
    // result.
    std::string error = sqlite3_errmsg(db_);
    // Zero means a transaction is open. There is none when BEGIN itself failed or SQLite has
    // already rolled back.
    if (sqlite3_get_autocommit(db_) == 0) {
        Run(rollback_);
    }
    return error;
}

void Prefs::Commit() {
    if (pending_.empty()) {
        return;
    }
    const std::string error = WritePending();
    if (!error.empty()) {
        // One line per outage, not one per frame.
        if (!failing_) {
            Log::Line("Prefs: commit failed, will retry every frame: " + error);
            failing_ = true;
        }
        // The entries stay queued and flagged, so the next call tries them again along with newer
        // changes.
        return;
    }
    for (auto* entry : pending_) {
        entry->second.pending = false;
    }
    pending_.clear();
    if (failing_) {
        Log::Line("Prefs: commit works again");
        failing_ = false;
    }
    // Called after the queue is emptied, so a value the listener sets is queued for the next
    // commit.
    if (commitListener_) {
        commitListener_();
    }
}

void Prefs::ForEach(const std::function<void(std::string_view key, ValueType type,
                                             std::string_view text, int32_t value)>& visit) const {
    for (const auto& [key, value] : values_) {
        visit(key, value.type, value.text, value.number);
    }
}

namespace {

// FNV-1a, 64 bits.
class Fnv1a {
public:
    void Bytes(std::string_view bytes) {
        for (const char c : bytes) {
            // The cast keeps bytes above 127 from being sign-extended; the product wraps at 64
            // bits, as the hash intends.
            hash_ = (hash_ ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
        }
    }
    // Little-endian, so the digest does not depend on the machine.
    void Number(uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            const char byte = static_cast<char>((value >> (8 * i)) & 0xff);
            Bytes(std::string_view(&byte, 1));
        }
    }
    // Length first, so no two different sequences of texts hash the same bytes.
    void Text(std::string_view text) {
        // "ab", "c" and "a", "bc" join to the same bytes, but their lengths 2, 1 and 1, 2 tell
        // them apart.
        Number(text.size(), 8);
        Bytes(text);
    }
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ULL;
};

}  // namespace

uint64_t Prefs::DigestOf(std::vector<Row> rows) {
    // Sorted by key, so the digest depends on the content and not on the order the rows arrive in.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
    Fnv1a hash;
    for (const Row& row : rows) {
        hash.Text(row.key);
        if (row.type == ValueType::Text) {
            hash.Number(kTypeText, 1);
            hash.Text(row.text);
        } else if (row.type == ValueType::Int) {
            hash.Number(kTypeInt, 1);
            // Through uint32_t, so a negative number has a defined pattern: -1 is hashed as four
            // 0xff bytes.
            hash.Number(static_cast<uint32_t>(row.number), 4);
        } else {
            hash.Number(0, 1);
        }
    }
    return hash.Value();
}

std::string Prefs::DigestText(uint64_t digest) {
    // Sixteen hex digits and the closing zero; 255 becomes 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
    return text;
}

uint64_t Prefs::Digest() const {
    std::vector<Row> rows;
    rows.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        rows.push_back(
            {key, value.type, value.type == ValueType::Text ? value.text : "", value.number});
    }
    return DigestOf(std::move(rows));
}

fs::path Prefs::ReplaceAll(const std::vector<Row>& rows, std::string_view asideLabel) {
    if (replaceListener_) {
        replaceListener_();
    }
    // Written first, so the copy set aside holds the latest changes. Commit reports no failure
    // itself; a queue that is still filled shows it.
    Commit();
    if (!pending_.empty()) {
        throw StartupError("the store's last changes cannot be written, so it is left as it is");
    }
    const fs::path aside = prefs_file::CopyAside(db_, asideLabel);
    if (!WriteAll(rows)) {
        const std::string error = Abandon();
        // The store is as it was, so a copy of it would only be left lying there.
        if (!aside.empty()) {
            std::error_code ec;
            fs::remove(aside, ec);
        }
        throw StartupError("the store cannot be replaced, it is left as it was: " + error);
    }
    // Safe for pending_, which points into this map, only because it was found empty above. Memory
    // changes after the file has, so a failed write leaves the old values readable.
    values_.clear();
    Hold(rows);
    return aside;
}

bool Prefs::WriteAll(const std::vector<Row>& rows) {
    // The delete shares one transaction with the inserts, so when a row fails the caller can roll
    // back to the old content.
    bool ok = Run(begin_) &&
              sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = upserts_[0];
    for (size_t i = 0; ok && i < rows.size(); ++i) {
        const Row& row = rows[i];
        BindRow(insert, 0, row.key, row.type, row.text, row.number);
        // A row without a type is never stored: it stops the loop and fails the whole replacement.
        ok = row.type != ValueType::Missing && Run(insert);
        sqlite3_clear_bindings(insert);
    }
    return ok && Run(commit_) && prefs_log::Flush(db_) == SQLITE_OK;
}

}  // namespace lumika
