#include "platform/Prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <system_error>

#include "platform/Errors.h"
#include "platform/Log.h"
#include "platform/PrefsLogBuffer.h"
#include "platform/PrefsSchema.h"

namespace lumika {

namespace fs = std::filesystem;
using prefs_schema::CreateSchema;
using prefs_schema::Damage;
using prefs_schema::Exec;
using prefs_schema::kTypeInt;
using prefs_schema::kTypeText;

namespace {

// Open may wait for another process that holds the file; a frame's commit never waits and
// simply tries again next frame.
constexpr int kOpenBusyTimeoutMs = 2000;
constexpr mode_t kOwnerOnly = 0600;
// A tap changes a few short rows; each page it touches is one WAL frame, so small pages make
// a frame's commit write less (a tap of the measured store: three 1 KiB frames instead of two
// 4 KiB ones). Stores made with SQLite's default of 4096 keep it.
constexpr int kPageSize = 1024;

constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

std::string Quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path out = path;
    out += suffix;
    return out;
}

// The store and its SQLite side files hold the player's data: owner only.
void RestrictToOwner(const fs::path& file) {
    for (std::string_view suffix :
         {std::string_view{}, std::string_view{"-wal"}, std::string_view{"-shm"}}) {
        const fs::path path = WithSuffix(file, suffix);
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0 && (info.st_mode & 0777) != kOwnerOnly &&
            ::chmod(path.c_str(), kOwnerOnly) != 0) {
            Log::Line("Prefs: cannot make " + Quoted(path) + " private: " + std::strerror(errno));
        }
    }
}

void CreateFolder(const fs::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            throw StartupError("cannot create the save folder " + Quoted(file.parent_path()) +
                               " for the store " + Quoted(file) + ": " + ec.message());
        }
    }
}

// Creates the file with owner-only mode before SQLite sees it, so SQLite's side files copy
// that mode instead of the umask's.
void EnsureFile(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kOwnerOnly);
    if (fd < 0) {
        throw StartupError("cannot create the store " + Quoted(file) + ": " + std::strerror(errno));
    }
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    if (!regular) {
        throw StartupError("the store " + Quoted(file) + " is not a regular file");
    }
    RestrictToOwner(file);
}

// One game per save folder: a lock on `<store>.lock`, held until the store closes. The
// kernel drops it with the process, so a killed game never leaves its folder locked. A file
// of its own, not the store: the store may be renamed aside while the lock is held, and
// closing any other descriptor of the store would drop SQLite's own locks on it.
int LockStore(const fs::path& file) {
    const fs::path lockFile = WithSuffix(file, ".lock");
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kOwnerOnly);
    if (fd < 0) {
        throw StartupError("cannot create the lock " + Quoted(lockFile) + " of the store " +
                           Quoted(file) + ": " + std::strerror(errno));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        return fd;
    }
    const int error = errno;
    if (error == EWOULDBLOCK) {
        ::close(fd);
        throw StoreBusyError("the save folder " + Quoted(fs::absolute(file).parent_path()) +
                             " is in use by another running game (it holds " + Quoted(lockFile) +
                             "); close that game first");
    }
    // A file system without these locks: SQLite's exclusive lock on the store still keeps a
    // second game out, only with a plainer message.
    Log::Line("Prefs: cannot lock " + Quoted(lockFile) + ": " + std::strerror(error));
    return fd;
}

sqlite3* OpenConnection(const char* name, int flags, const char* vfs) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name, &db, flags, vfs);
    if (rc != SQLITE_OK) {
        std::string message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        throw StartupError("cannot open the store \"" + std::string(name) + "\": " + message);
    }
    sqlite3_extended_result_codes(db, 1);
    return db;
}

std::string TimeStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

bool AnyExists(const fs::path& base) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(base, ec))) {
        return true;
    }
    for (const char* suffix : kSideFiles) {
        if (fs::exists(fs::symlink_status(WithSuffix(base, suffix), ec))) {
            return true;
        }
    }
    return false;
}

// A dated name next to the file that no file has yet: "<file><label>YYYYMMDD-HHMMSS[-n]".
fs::path AsideName(const fs::path& file, std::string_view label = ".damaged-") {
    const fs::path base = WithSuffix(file, std::string(label) + TimeStamp());
    fs::path aside = base;
    for (int counter = 1; AnyExists(aside); ++counter) {
        aside = WithSuffix(base, "-" + std::to_string(counter));
    }
    return aside;
}

fs::path MoveAside(const fs::path& file) {
    const fs::path aside = AsideName(file);
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        throw StartupError("the store " + Quoted(file) + " is damaged and cannot be moved to " +
                           Quoted(aside) + ": " + ec.message());
    }
    for (const char* suffix : kSideFiles) {
        const fs::path side = WithSuffix(file, suffix);
        if (fs::exists(fs::symlink_status(side, ec))) {
            fs::rename(side, WithSuffix(aside, suffix), ec);
            if (ec) {
                Log::Line("Prefs: cannot move " + Quoted(side) + " aside: " + ec.message());
            }
        }
    }
    return aside;
}

// SQLite's WAL header (32 bytes, big-endian): magic, format version, page size, checkpoint
// sequence, two salts, and two checksums over the first 24 bytes.
constexpr uint32_t kWalMagic = 0x377f0682;  // | 1: checksums over big-endian words
constexpr uint32_t kWalFormatVersion = 3007000;
constexpr size_t kWalHeaderBytes = 32;

uint32_t BigEndian32(const unsigned char* bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 |
           uint32_t{bytes[3]};
}

// Empty when the log holds no frames or its header is one SQLite reads; else what is wrong.
// SQLite takes a log with a bad header for an empty one and writes over it, frames and all,
// without a word.
std::string WalHeaderProblem(const fs::path& wal) {
    const int fd = ::open(wal.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return {};
    }
    unsigned char header[kWalHeaderBytes];
    struct stat info {};
    const bool holdsFrames = ::fstat(fd, &info) == 0 &&
                             static_cast<uintmax_t>(info.st_size) > kWalHeaderBytes &&
                             ::pread(fd, header, sizeof header, 0) == sizeof header;
    ::close(fd);
    if (!holdsFrames) {
        return {};
    }
    const uint32_t magic = BigEndian32(header);
    if ((magic & ~1u) != kWalMagic) {
        return "no WAL magic number";
    }
    if (const uint32_t version = BigEndian32(header + 4); version != kWalFormatVersion) {
        return "WAL format version " + std::to_string(version);
    }
    const uint32_t pageSize = BigEndian32(header + 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
        return "page size " + std::to_string(pageSize);
    }
    uint32_t s1 = 0;
    uint32_t s2 = 0;
    for (size_t i = 0; i < 24; i += 8) {
        const unsigned char* a = header + i;
        const unsigned char* b = header + i + 4;
        const auto word = [&magic](const unsigned char* w) {
            return (magic & 1) != 0 ? BigEndian32(w)
                                    : uint32_t{w[3]} << 24 | uint32_t{w[2]} << 16 |
                                          uint32_t{w[1]} << 8 | uint32_t{w[0]};
        };
        s1 += word(a) + s2;
        s2 += word(b) + s1;
    }
    if (s1 != BigEndian32(header + 24) || s2 != BigEndian32(header + 28)) {
        return "header checksum does not match";
    }
    return {};
}

// Copies the store and its log to an aside name, then empties the log: SQLite refuses some
// bad headers outright (another format version), which would stop every start.
fs::path CopyAsideAndEmptyLog(const fs::path& file) {
    const fs::path aside = AsideName(file);
    std::error_code ec;
    for (const char* suffix : {"", "-wal"}) {
        fs::copy_file(WithSuffix(file, suffix), WithSuffix(aside, suffix), ec);
        if (ec) {
            throw StartupError("the log of the store " + Quoted(file) +
                               " is damaged and cannot be copied to " + Quoted(aside) + ": " +
                               ec.message());
        }
    }
    fs::resize_file(WithSuffix(file, "-wal"), 0, ec);
    if (ec) {
        throw StartupError("the damaged log of the store " + Quoted(file) +
                           " cannot be emptied: " + ec.message());
    }
    return aside;
}

}  // namespace

std::unique_ptr<Prefs> Prefs::Open(const fs::path& file) {
    CreateFolder(file);
    // Taken before anything in the folder is touched: a second game changes nothing there.
    const int lock = LockStore(file);
    try {
        auto prefs = OpenLocked(file);
        prefs->lockFd_ = lock;
        return prefs;
    } catch (...) {
        ::close(lock);
        throw;
    }
}

std::unique_ptr<Prefs> Prefs::OpenLocked(const fs::path& file) {
    // The rows that read well from a store set aside for rows that did not.
    std::optional<Map> salvaged;
    for (int attempt = 0;; ++attempt) {
        EnsureFile(file);
        const fs::path wal = WithSuffix(file, "-wal");
        if (const std::string problem = WalHeaderProblem(wal); !problem.empty()) {
            const fs::path aside = CopyAsideAndEmptyLog(file);
            Log::Line("Prefs: the log " + Quoted(wal) + " of the store has a damaged header (" +
                      problem +
                      "), so its frames cannot be read; copied the store and its log to " +
                      Quoted(aside) + " and opened the store as it was at its last checkpoint");
        }
        sqlite3* db = OpenConnection(file.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                     prefs_log::VfsName());
        // A damaged file must reach its aside name byte for byte: no checkpoint on close.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(db, kOpenBusyTimeoutMs);
        std::unique_ptr<Prefs> prefs(new Prefs(db));
        try {
            // Before the first read: the connection then holds the file's exclusive lock for
            // its whole life, and the WAL index lives in its memory instead of a -shm file,
            // which spares every commit the shared-memory locking.
            Exec(db, "PRAGMA locking_mode = EXCLUSIVE");
            const bool existing = prefs_schema::CheckSchema(db);
            if (!existing) {
                // Set before the first write, so only new stores get it; see kPageSize.
                Exec(db, ("PRAGMA page_size = " + std::to_string(kPageSize)).c_str());
            }
            Exec(db, "PRAGMA journal_mode = WAL");
            Exec(db, "PRAGMA synchronous = NORMAL");
            if (!existing) {
                CreateSchema(db);
            }
            const std::vector<std::string> dropped = prefs->Load();
            if (!dropped.empty()) {
                Map good = std::move(prefs->values_);
                prefs.reset();
                for (const std::string& row : dropped) {
                    Log::Line("Prefs: " + Quoted(file) + ": dropped " + row);
                }
                const fs::path aside = MoveAside(file);
                Log::Line("Prefs: " + Quoted(file) + " had rows that cannot be read; moved it to " +
                          Quoted(aside) + " and started a new one with the " +
                          std::to_string(good.size()) + " rows that read well");
                salvaged = std::move(good);
                continue;
            }
        } catch (const Damage& damage) {
            prefs.reset();
            if (attempt > 0) {
                throw StartupError("the store " + Quoted(file) +
                                   " is unusable even when new: " + damage.what);
            }
            const fs::path aside = MoveAside(file);
            Log::Line("Prefs: " + Quoted(file) + " is not a usable store (" + damage.what +
                      "); moved it to " + Quoted(aside) + " and started a new one");
            continue;
        } catch (const StoreBusyError& error) {
            throw StoreBusyError("the store " + Quoted(file) +
                                 " is held by another program: " + error.what());
        } catch (const StartupError& error) {
            throw StartupError("cannot open the store " + Quoted(file) + ": " + error.what());
        }
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        sqlite3_busy_timeout(db, 0);
        prefs->Prepare();
        if (salvaged) {
            prefs->values_ = std::move(*salvaged);
            for (auto& entry : prefs->values_) {
                prefs->MarkPending(entry);
            }
            prefs->Commit();
        }
        return prefs;
    }
}

std::unique_ptr<Prefs> Prefs::InMemory() {
    sqlite3* db = OpenConnection(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    std::unique_ptr<Prefs> prefs(new Prefs(db));
    try {
        CreateSchema(db);
    } catch (const Damage& damage) {
        throw StartupError("cannot create an in-memory store: " + damage.what);
    }
    prefs->Prepare();
    return prefs;
}

Prefs::Prefs(sqlite3* db) : db_(db) {}

Prefs::~Prefs() {
    commitListener_ = nullptr;
    if (begin_ != nullptr) {
        Commit();
    }
    for (sqlite3_stmt* statement : {begin_, commit_, rollback_}) {
        sqlite3_finalize(statement);
    }
    for (sqlite3_stmt* statement : upserts_) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(db_);
    if (lockFd_ >= 0) {
        ::close(lockFd_);
    }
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
        prepare(&upserts_[rows - 1],
                "INSERT INTO prefs(key, type, text_value, int_value) VALUES " + values +
                    " ON CONFLICT(key) DO UPDATE SET type = excluded.type, "
                    "text_value = excluded.text_value, int_value = excluded.int_value");
    }
}

std::vector<std::string> Prefs::Load() {
    prefs_schema::Rows rows = prefs_schema::ReadRows(db_);
    Hold(std::move(rows.good));
    return std::move(rows.dropped);
}

void Prefs::Hold(std::vector<Row> rows) {
    for (Row& row : rows) {
        values_.emplace(std::move(row.key),
                        Value{row.type, row.number, false, std::move(row.text)});
    }
}

const Prefs::Value* Prefs::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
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

std::string Prefs::WritePending() {
    auto run = [this](sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        return rc == SQLITE_DONE;
    };
    bool ok = run(begin_);
    for (size_t first = 0; ok && first < pending_.size();) {
        const size_t rows = std::min(kRowsPerStatement, pending_.size() - first);
        sqlite3_stmt* statement = upserts_[rows - 1];
        for (size_t row = 0; row < rows; ++row) {
            const auto& [key, value] = *pending_[first + row];
            const int at = static_cast<int>(row) * 4;
            sqlite3_bind_text64(statement, at + 1, key.data(), key.size(), SQLITE_STATIC,
                                SQLITE_UTF8);
            if (value.type == ValueType::Text) {
                sqlite3_bind_int(statement, at + 2, kTypeText);
                sqlite3_bind_text64(statement, at + 3, value.text.data(), value.text.size(),
                                    SQLITE_STATIC, SQLITE_UTF8);
                sqlite3_bind_null(statement, at + 4);
            } else {
                sqlite3_bind_int(statement, at + 2, kTypeInt);
                sqlite3_bind_null(statement, at + 3);
                sqlite3_bind_int(statement, at + 4, value.number);
            }
        }
        ok = run(statement);
        sqlite3_clear_bindings(statement);
        first += rows;
    }
    ok = ok && run(commit_);
    if (ok) {
        const int flushed = prefs_log::Flush(db_);
        return flushed == SQLITE_OK
                   ? std::string{}
                   : std::string("the log cannot be written: ") + sqlite3_errstr(flushed);
    }
    std::string error = sqlite3_errmsg(db_);
    if (sqlite3_get_autocommit(db_) == 0) {
        run(rollback_);
    }
    return error.empty() ? "unknown error" : error;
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
        Number(text.size(), 8);
        Bytes(text);
    }
    uint64_t Value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ULL;
};

}  // namespace

uint64_t Prefs::DigestOf(std::vector<Row> rows) {
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
    Fnv1a hash;
    for (const Row& row : rows) {
        hash.Text(row.key);
        if (row.type == ValueType::Text) {
            hash.Number(kTypeText, 1);
            hash.Text(row.text);
        } else if (row.type == ValueType::Int) {
            hash.Number(kTypeInt, 1);
            hash.Number(static_cast<uint32_t>(row.number), 4);
        } else {
            hash.Number(0, 1);
        }
    }
    return hash.Value();
}

std::string Prefs::DigestText(uint64_t digest) {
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
    Commit();
    if (!pending_.empty()) {
        throw StartupError("the store's last changes cannot be written, so it is left as it is");
    }
    fs::path aside;
    if (const char* name = sqlite3_db_filename(db_, "main"); name != nullptr && *name != '\0') {
        aside = CopyInto(AsideName(name, asideLabel));
    }
    auto run = [this](sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        return rc == SQLITE_DONE;
    };
    bool ok = run(begin_) &&
              sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* insert = upserts_[0];
    for (size_t i = 0; ok && i < rows.size(); ++i) {
        const Row& row = rows[i];
        sqlite3_bind_text64(insert, 1, row.key.data(), row.key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (row.type == ValueType::Text) {
            sqlite3_bind_int(insert, 2, kTypeText);
            sqlite3_bind_text64(insert, 3, row.text.data(), row.text.size(), SQLITE_STATIC,
                                SQLITE_UTF8);
            sqlite3_bind_null(insert, 4);
        } else {
            sqlite3_bind_int(insert, 2, kTypeInt);
            sqlite3_bind_null(insert, 3);
            sqlite3_bind_int(insert, 4, row.number);
        }
        ok = row.type != ValueType::Missing && run(insert);
        sqlite3_clear_bindings(insert);
    }
    ok = ok && run(commit_) && prefs_log::Flush(db_) == SQLITE_OK;
    if (!ok) {
        const std::string error = sqlite3_errmsg(db_);
        if (sqlite3_get_autocommit(db_) == 0) {
            run(rollback_);
        }
        throw StartupError("the store cannot be replaced, it is left as it was: " + error);
    }
    values_.clear();
    for (const Row& row : rows) {
        values_.emplace(row.key, Value{row.type, row.number, false, row.text});
    }
    return aside;
}

fs::path Prefs::CopyInto(const fs::path& copy) {
    // VACUUM INTO writes one consistent file, log included, and wants it empty or missing;
    // made first so it is the owner's alone like the store.
    const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kOwnerOnly);
    if (fd < 0) {
        throw StartupError("the store cannot be copied to " + Quoted(copy) + ": " +
                           std::strerror(errno));
    }
    ::close(fd);
    sqlite3_stmt* vacuum = nullptr;
    int rc = sqlite3_prepare_v2(db_, "VACUUM INTO ?", -1, &vacuum, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(vacuum, 1, copy.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(vacuum);
    }
    sqlite3_finalize(vacuum);
    if (rc != SQLITE_DONE) {
        std::error_code ec;
        fs::remove(copy, ec);
        throw StartupError("the store cannot be copied to " + Quoted(copy) + ": " +
                           sqlite3_errmsg(db_));
    }
    return copy;
}

}  // namespace lumika
