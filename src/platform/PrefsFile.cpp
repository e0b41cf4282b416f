#include "platform/PrefsFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <optional>
#include <system_error>
#include <unordered_set>

#include "platform/Errors.h"
#include "platform/Log.h"
#include "platform/PrefsLogBuffer.h"
#include "platform/PrefsSchema.h"

namespace lumika::prefs_file {

namespace fs = std::filesystem;
using prefs_schema::Damage;
using prefs_schema::Exec;

namespace {

// Open may wait for another process that holds the file; a frame's commit never waits and
// simply tries again next frame.
constexpr int kOpenBusyTimeoutMs = 2000;
// A tap changes a few short rows; each page it touches is one WAL frame, so small pages make
// a frame's commit write less (a tap of the measured store: three 1 KiB frames instead of two
// 4 KiB ones). Stores made with SQLite's default of 4096 keep it.
constexpr int kPageSize = 1024;

constexpr const char* kSideFiles[] = {"-wal", "-shm", "-journal"};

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
using WalHeader = std::array<unsigned char, kWalHeaderBytes>;

uint32_t BigEndian32(const unsigned char* bytes) {
    return uint32_t{bytes[0]} << 24 | uint32_t{bytes[1]} << 16 | uint32_t{bytes[2]} << 8 |
           uint32_t{bytes[3]};
}

// The log's header, when the log holds frames after it.
std::optional<WalHeader> FramesHeader(const fs::path& wal) {
    const int fd = ::open(wal.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    WalHeader header;
    struct stat info {};
    const bool holdsFrames = ::fstat(fd, &info) == 0 &&
                             static_cast<uintmax_t>(info.st_size) > kWalHeaderBytes &&
                             ::pread(fd, header.data(), header.size(), 0) == kWalHeaderBytes;
    ::close(fd);
    if (!holdsFrames) {
        return std::nullopt;
    }
    return header;
}

bool ChecksumsMatch(const WalHeader& header) {
    const uint32_t magic = BigEndian32(header.data());
    uint32_t s1 = 0;
    uint32_t s2 = 0;
    for (size_t i = 0; i < 24; i += 8) {
        const unsigned char* a = header.data() + i;
        const unsigned char* b = header.data() + i + 4;
        const auto word = [&magic](const unsigned char* w) {
            return (magic & 1) != 0 ? BigEndian32(w)
                                    : uint32_t{w[3]} << 24 | uint32_t{w[2]} << 16 |
                                          uint32_t{w[1]} << 8 | uint32_t{w[0]};
        };
        s1 += word(a) + s2;
        s2 += word(b) + s1;
    }
    return s1 == BigEndian32(header.data() + 24) && s2 == BigEndian32(header.data() + 28);
}

// Empty when the log holds no frames or its header is one SQLite reads; else what is wrong.
// SQLite takes a log with a bad header for an empty one and writes over it, frames and all,
// without a word.
std::string WalHeaderProblem(const fs::path& wal) {
    const std::optional<WalHeader> header = FramesHeader(wal);
    if (!header) {
        return {};
    }
    if ((BigEndian32(header->data()) & ~1u) != kWalMagic) {
        return "no WAL magic number";
    }
    if (const uint32_t version = BigEndian32(header->data() + 4); version != kWalFormatVersion) {
        return "WAL format version " + std::to_string(version);
    }
    const uint32_t pageSize = BigEndian32(header->data() + 8);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) {
        return "page size " + std::to_string(pageSize);
    }
    if (!ChecksumsMatch(*header)) {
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

// Makes the file if need be, sets a damaged log aside and connects to the file.
Connection Connect(const fs::path& file) {
    EnsureFile(file);
    const fs::path wal = WithSuffix(file, "-wal");
    if (const std::string problem = WalHeaderProblem(wal); !problem.empty()) {
        const fs::path aside = CopyAsideAndEmptyLog(file);
        Log::Line("Prefs: the log " + Quoted(wal) + " of the store has a damaged header (" +
                  problem + "), so its frames cannot be read; copied the store and its log to " +
                  Quoted(aside) + " and opened the store as it was at its last checkpoint");
    }
    Connection db(OpenConnection(file.c_str(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                                 prefs_log::VfsName()));
    // A damaged file must reach its aside name byte for byte: no checkpoint on close.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db.get(), kOpenBusyTimeoutMs);
    return db;
}

// Checks the file, sets its journal up and, in a new file, creates the table.
void Configure(sqlite3* db) {
    // Before the first read: the connection then holds the file's exclusive lock for its whole
    // life, and the WAL index lives in its memory instead of a -shm file, which spares every
    // commit the shared-memory locking.
    Exec(db, "PRAGMA locking_mode = EXCLUSIVE");
    const bool existing = prefs_schema::CheckSchema(db);
    if (!existing) {
        // Set before the first write, so only new stores get it; see kPageSize.
        Exec(db, ("PRAGMA page_size = " + std::to_string(kPageSize)).c_str());
    }
    Exec(db, "PRAGMA journal_mode = WAL");
    Exec(db, "PRAGMA synchronous = NORMAL");
    if (!existing) {
        prefs_schema::CreateSchema(db);
    }
}

// As many as the store will hold: a damaged file may list a key twice, and the first counts.
size_t DistinctKeys(const std::vector<PrefsRow>& rows) {
    std::unordered_set<std::string_view> keys;
    for (const PrefsRow& row : rows) {
        keys.insert(row.key);
    }
    return keys.size();
}

// Sets aside a file with rows that do not read, naming each in the log; returns the others.
std::vector<PrefsRow> SetAsideForRows(const fs::path& file, prefs_schema::Rows rows) {
    for (const std::string& row : rows.dropped) {
        Log::Line("Prefs: " + Quoted(file) + ": dropped " + row);
    }
    const fs::path aside = MoveAside(file);
    Log::Line("Prefs: " + Quoted(file) + " had rows that cannot be read; moved it to " +
              Quoted(aside) + " and started a new one with the " +
              std::to_string(DistinctKeys(rows.good)) + " rows that read well");
    return std::move(rows.good);
}

// A file that is not a store of ours goes aside for a fresh one; a fresh one that fails too
// cannot be helped.
void SetAsideDamaged(const fs::path& file, const Damage& damage, int attempt) {
    if (attempt > 0) {
        throw StartupError("the store " + Quoted(file) +
                           " is unusable even when new: " + damage.what);
    }
    const fs::path aside = MoveAside(file);
    Log::Line("Prefs: " + Quoted(file) + " is not a usable store (" + damage.what +
              "); moved it to " + Quoted(aside) + " and started a new one");
}

// VACUUM INTO writes one consistent file, log included, and wants it empty or missing; made
// first so it is the owner's alone like the store.
fs::path CopyInto(sqlite3* db, const fs::path& copy) {
    const int fd = ::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kOwnerOnly);
    if (fd < 0) {
        throw StartupError("the store cannot be copied to " + Quoted(copy) + ": " +
                           std::strerror(errno));
    }
    ::close(fd);
    sqlite3_stmt* vacuum = nullptr;
    int rc = sqlite3_prepare_v2(db, "VACUUM INTO ?", -1, &vacuum, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(vacuum, 1, copy.c_str(), -1, SQLITE_TRANSIENT);
        rc = sqlite3_step(vacuum);
    }
    sqlite3_finalize(vacuum);
    if (rc != SQLITE_DONE) {
        std::error_code ec;
        fs::remove(copy, ec);
        throw StartupError("the store cannot be copied to " + Quoted(copy) + ": " +
                           sqlite3_errmsg(db));
    }
    return copy;
}

}  // namespace

std::string Quoted(const fs::path& path) {
    return "\"" + path.string() + "\"";
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path out = path;
    out += suffix;
    return out;
}

void CloseConnection::operator()(sqlite3* db) const {
    sqlite3_close(db);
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

OpenedStore Open(const fs::path& file) {
    // The rows that read well from a store set aside for rows that did not.
    std::optional<std::vector<PrefsRow>> salvaged;
    for (int attempt = 0;; ++attempt) {
        Connection db = Connect(file);
        prefs_schema::Rows rows;
        try {
            Configure(db.get());
            rows = prefs_schema::ReadRows(db.get());
            if (!rows.dropped.empty()) {
                db.reset();
                salvaged = SetAsideForRows(file, std::move(rows));
                continue;
            }
        } catch (const Damage& damage) {
            db.reset();
            SetAsideDamaged(file, damage, attempt);
            continue;
        } catch (const StoreBusyError& error) {
            throw StoreBusyError("the store " + Quoted(file) +
                                 " is held by another program: " + error.what());
        } catch (const StartupError& error) {
            throw StartupError("cannot open the store " + Quoted(file) + ": " + error.what());
        }
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        sqlite3_busy_timeout(db.get(), 0);
        if (salvaged) {
            return {std::move(db), std::move(*salvaged), true};
        }
        return {std::move(db), std::move(rows.good), false};
    }
}

Connection OpenInMemory() {
    Connection db(OpenConnection(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr));
    try {
        prefs_schema::CreateSchema(db.get());
    } catch (const Damage& damage) {
        throw StartupError("cannot create an in-memory store: " + damage.what);
    }
    return db;
}

fs::path CopyAside(sqlite3* db, std::string_view label) {
    const char* name = sqlite3_db_filename(db, "main");
    if (name == nullptr || *name == '\0') {
        return {};
    }
    return CopyInto(db, AsideName(name, label));
}

}  // namespace lumika::prefs_file
