// The save store against the alternatives it was chosen over, on one key set.
//
// Reads: a Prefs read against a bare std::unordered_map<std::string, std::string> looked up
// with a ready key, the floor for an in-memory store. Commits of a tap-sized write set (4 text
// keys, 1 integer): the store's one transaction per frame against one autocommit statement per
// key, each at the same journal and sync settings, and against rewriting the whole store as one
// file per save; under them the physical floors, one write of the frame's changed bytes and
// one pwrite of what the store's commit appends to its log. Every store that touches the disk
// writes real files in a temp folder of its own.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Prefs.h"
#include "platform/PrefsLogBuffer.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

// One key of the store with its value; integers are kept as numbers by the stores that can.
struct StoreKey {
    std::string key;
    bool isInt = false;
    std::string text;
    int32_t number = 0;

    std::string AsText() const { return isInt ? std::to_string(number) : text; }
};

// The 74 keys the game holds after a few levels (names and values as the game writes them),
// plus per-level keys of the same shape up to 200.
std::vector<StoreKey> StoreKeys() {
    std::vector<StoreKey> keys;
    const auto text = [&keys](std::string key, std::string value) {
        keys.push_back({std::move(key), false, std::move(value), 0});
    };
    const auto number = [&keys](std::string key, int32_t value) {
        keys.push_back({std::move(key), true, {}, value});
    };
    number("BalanceCoins", 860);
    text("Custom_user_id", "CdSthX17092836000333333");
    text("EventLevelDifficulty", "Normal");
    text("Event_rewarded_ad_timer", "false");
    number("FreeRemoveBoosterLeft", 2);
    number("FreeRevealBoosterLeft", 2);
    text("IsLevelCompleted", "false");
    text("IsRemoveBoosterUsed", "false");
    text("IsTutorRemoveBoosterCompleted", "false");
    text("IsTutorRevealCompleted", "false");
    const char* tiles[] = {"О", "Й", "Ь", "Т", "Ф", "И", "У", "Й", "Т", "Ц", "Л", "С"};
    for (int n = 1; n <= 12; ++n) {
        text("Letter" + std::to_string(n) + "Saved", tiles[n - 1]);
        text("Letter" + std::to_string(n) + "SavedState", "active");
    }
    number("LevelNumberSaved", 105);
    text("LevelVariablesSet", "true");
    number("NextClassicLevelNumRewardButton", 107);
    text("NoCodeDataMigrated", "true");
    number("NumWelcomeBack", 0);
    for (int i = 1; i <= 4; ++i) {
        text("Revealed" + std::to_string(i) + "Letter", "false");
    }
    text("RightWord", "ТУФЛИ");
    text("Sounds", "true");
    for (int k = 1; k <= 8; ++k) {
        const std::string slot = "UserAnswerLetter" + std::to_string(k) + "Saved";
        text(slot, "");
        text(slot + "Color", "white");
        text(slot + "Position", "");
    }
    text("UserFullAnswer", "");
    text("level_start", "false");
    text("sysString", "-8584923229802942475");
    text("word_formed", "false");
    number("word_formed__attempts_used_count", 0);
    for (int level = 1; keys.size() < 200; ++level) {
        const std::string prefix = "Level" + std::to_string(level);
        number(prefix + "AttemptsUsedCount", level % 3);
        text(prefix + "RevealedLetters", level % 4 == 0 ? "1,3" : "");
    }
    return keys;
}

// A tap's writes: the letter into an answer slot, where it came from, the tile's state, the
// answer flag and the balance. Odd and even taps alternate the values, so every key changes.
struct TapWrite {
    const char* key;
    const char* odd;
    const char* even;
};
constexpr TapWrite kTapTexts[] = {
    {"UserAnswerLetter3Saved", "Ф", ""},
    {"UserAnswerLetter3SavedPosition", "5", ""},
    {"Letter5SavedState", "inactive", "active"},
    {"word_formed", "true", "false"},
};
constexpr const char* kTapInt = "BalanceCoins";

fs::path BenchFolder(std::string_view name) {
    static int counter = 0;
    const fs::path folder =
        fs::temp_directory_path() / ("lumika-store-bench-" + std::to_string(::getpid()) + "-" +
                                     std::to_string(counter++) + "-" + std::string(name));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// ---- reads ----

// Every key of the set once per 200 iterations, in a fixed scattered order.
std::vector<size_t> ReadOrder(size_t count) {
    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i) {
        order[i] = (i * 89) % count;  // 89 is prime to 200: a permutation
    }
    return order;
}

void BM_StoreRead_Prefs(benchmark::State& state) {
    const auto keys = StoreKeys();
    auto prefs = Prefs::InMemory();
    for (const StoreKey& entry : keys) {
        if (entry.isInt) {
            prefs->SetInt(entry.key, entry.number);
        } else {
            prefs->SetString(entry.key, entry.text);
        }
    }
    prefs->Commit();
    const auto order = ReadOrder(keys.size());
    size_t i = 0;
    for (auto _ : state) {
        const StoreKey& entry = keys[order[i]];
        const std::string_view key = entry.key;
        if (entry.isInt) {
            benchmark::DoNotOptimize(prefs->GetInt(key));
        } else {
            benchmark::DoNotOptimize(prefs->GetString(key));
        }
        i = i + 1 == order.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_StoreRead_Prefs);

// The floor: a bare map of texts looked up with a ready std::string key, the value copied
// out as Prefs::GetString returns it.
void BM_StoreRead_BareMap(benchmark::State& state) {
    const auto keys = StoreKeys();
    std::unordered_map<std::string, std::string> map;
    for (const StoreKey& entry : keys) {
        map.emplace(entry.key, entry.AsText());
    }
    const auto order = ReadOrder(keys.size());
    size_t i = 0;
    for (auto _ : state) {
        const std::string& key = keys[order[i]].key;
        const auto it = map.find(key);
        benchmark::DoNotOptimize(it != map.end() ? it->second : std::string());
        i = i + 1 == order.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_StoreRead_BareMap);

// Not a floor: the same map reached from a caller's string_view, which has to build a
// std::string key first (most of the game's names pass the small-string buffer).
void BM_StoreRead_BareMapKeyFromView(benchmark::State& state) {
    const auto keys = StoreKeys();
    std::unordered_map<std::string, std::string> map;
    for (const StoreKey& entry : keys) {
        map.emplace(entry.key, entry.AsText());
    }
    const auto order = ReadOrder(keys.size());
    size_t i = 0;
    for (auto _ : state) {
        const std::string_view key = keys[order[i]].key;
        const auto it = map.find(std::string(key));
        benchmark::DoNotOptimize(it != map.end() ? it->second : std::string());
        i = i + 1 == order.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_StoreRead_BareMapKeyFromView);

// The same map with a transparent hash, so the lookup takes the string_view as it is.
void BM_StoreRead_BareMapTransparent(benchmark::State& state) {
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    const auto keys = StoreKeys();
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> map;
    for (const StoreKey& entry : keys) {
        map.emplace(entry.key, entry.AsText());
    }
    const auto order = ReadOrder(keys.size());
    size_t i = 0;
    for (auto _ : state) {
        const std::string_view key = keys[order[i]].key;
        const auto it = map.find(key);
        benchmark::DoNotOptimize(it != map.end() ? it->second : std::string());
        i = i + 1 == order.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_StoreRead_BareMapTransparent);

// ---- commits ----

void FillPrefs(Prefs& prefs, const std::vector<StoreKey>& keys) {
    for (const StoreKey& entry : keys) {
        if (entry.isInt) {
            prefs.SetInt(entry.key, entry.number);
        } else {
            prefs.SetString(entry.key, entry.text);
        }
    }
    prefs.Commit();
}

void TapPrefs(Prefs& prefs, int32_t tap) {
    for (const TapWrite& write : kTapTexts) {
        prefs.SetString(write.key, tap % 2 != 0 ? write.odd : write.even);
    }
    prefs.SetInt(kTapInt, tap);
}

uintmax_t SizeOf(const fs::path& file) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

// What one tap's commit appends to prefs.db-wal, averaged over a few taps on a fresh store
// (fewer than the log holds before a checkpoint restarts it).
size_t WalBytesPerTap() {
    static const size_t bytes = [] {
        constexpr int kTaps = 10;
        const auto keys = StoreKeys();
        const fs::path folder = BenchFolder("wal-bytes");
        const fs::path file = folder / "prefs.db";
        uintmax_t grown = 0;
        {
            auto prefs = Prefs::Open(file);
            FillPrefs(*prefs, keys);
            TapPrefs(*prefs, 0);
            prefs->Commit();
            const uintmax_t before = SizeOf(fs::path(file.string() + "-wal"));
            for (int tap = 1; tap <= kTaps; ++tap) {
                TapPrefs(*prefs, tap);
                prefs->Commit();
            }
            grown = SizeOf(fs::path(file.string() + "-wal")) - before;
        }
        fs::remove_all(folder);
        return static_cast<size_t>(grown / kTaps);
    }();
    return bytes;
}

// The frame's changed bytes as a minimal log would hold them: each key with its type and
// value, one line per key.
std::string ChangedBytesOfTap(int32_t tap) {
    std::string bytes;
    for (const TapWrite& write : kTapTexts) {
        bytes += write.key;
        bytes += "=s:";
        bytes += tap % 2 != 0 ? write.odd : write.even;
        bytes += '\n';
    }
    bytes += kTapInt;
    bytes += "=i:";
    bytes += std::to_string(tap);
    bytes += '\n';
    return bytes;
}

// The store itself: the frame's writes, then the end-of-frame commit (one WAL transaction).
void BM_StoreCommit_PrefsFrame(benchmark::State& state) {
    const auto keys = StoreKeys();
    const fs::path folder = BenchFolder("prefs");
    {
        auto prefs = Prefs::Open(folder / "prefs.db");
        FillPrefs(*prefs, keys);
        int32_t tap = 0;
        for (auto _ : state) {
            TapPrefs(*prefs, ++tap);
            prefs->Commit();
        }
        if (prefs->PendingCount() != 0) {
            state.SkipWithError("the store did not commit");
        }
    }
    state.counters["wal_bytes"] = static_cast<double>(WalBytesPerTap());
    fs::remove_all(folder);
}
BENCHMARK(BM_StoreCommit_PrefsFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A raw SQLite store with the same table, for the alternatives' journal settings.
class SqliteStore {
public:
    SqliteStore(const fs::path& file, const char* setup, const char* vfs) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs) !=
            SQLITE_OK) {
            error_ = sqlite3_errmsg(db_);
            return;
        }
        Exec(setup);
        Exec(
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
            "text_value TEXT, int_value INTEGER) WITHOUT ROWID");
        if (sqlite3_prepare_v2(db_,
                               "INSERT OR REPLACE INTO prefs(key, type, text_value, int_value) "
                               "VALUES(?1, ?2, ?3, ?4)",
                               -1, &upsert_, nullptr) != SQLITE_OK) {
            error_ = sqlite3_errmsg(db_);
        }
    }
    ~SqliteStore() {
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    void Exec(const char* sql) {
        char* message = nullptr;
        if (error_.empty() && sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            error_ = message != nullptr ? message : "unknown error";
        }
        sqlite3_free(message);
    }
    void PutText(std::string_view key, std::string_view value) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, 1);
        sqlite3_bind_text(upsert_, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        sqlite3_bind_null(upsert_, 4);
        Step();
    }
    void PutInt(std::string_view key, int32_t value) {
        sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, 2);
        sqlite3_bind_null(upsert_, 3);
        sqlite3_bind_int(upsert_, 4, value);
        Step();
    }
    void PutAll(const std::vector<StoreKey>& keys) {
        Exec("BEGIN");
        for (const StoreKey& entry : keys) {
            if (entry.isInt) {
                PutInt(entry.key, entry.number);
            } else {
                PutText(entry.key, entry.text);
            }
        }
        Exec("COMMIT");
    }
    std::string Pragma(const char* name) {
        std::string value;
        sqlite3_stmt* statement = nullptr;
        const std::string sql = std::string("PRAGMA ") + name;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            value = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        }
        sqlite3_finalize(statement);
        return value;
    }
    const std::string& error() const { return error_; }

private:
    void Step() {
        if (sqlite3_step(upsert_) != SQLITE_DONE && error_.empty()) {
            error_ = sqlite3_errmsg(db_);
        }
        sqlite3_reset(upsert_);
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::string error_;
};

// How the alternatives commit a tap.
enum class SqliteCommit { PerKeyAutocommit, OneTransaction };

// How an alternative's connection is set up.
struct SqliteSetup {
    const char* pragmas;
    bool storeFileLayer;  // through the store's own file layer (its log writes gathered)
};
// SQLite as it comes: rollback journal, synchronous=FULL, 4096-byte pages, normal locking.
constexpr SqliteSetup kSqliteDefaults = {"", false};
// The store's own settings and file layer: WAL with synchronous=NORMAL, 1024-byte pages, the
// exclusive locking mode; only the commit scheme differs from Prefs.
constexpr SqliteSetup kStoreWalNormal = {
    "PRAGMA page_size = 1024; PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; "
    "PRAGMA synchronous = NORMAL",
    true};
// The same with a sync of the log at every commit.
constexpr SqliteSetup kStoreWalFull = {
    "PRAGMA page_size = 1024; PRAGMA locking_mode = EXCLUSIVE; PRAGMA journal_mode = WAL; "
    "PRAGMA synchronous = FULL",
    true};

void RunSqliteCommit(benchmark::State& state, const SqliteSetup& setup, SqliteCommit mode) {
    const auto keys = StoreKeys();
    const fs::path folder = BenchFolder("sqlite");
    {
        SqliteStore store(folder / "prefs.db", setup.pragmas,
                          setup.storeFileLayer ? prefs_log::VfsName() : nullptr);
        store.PutAll(keys);
        state.SetLabel("journal_mode=" + store.Pragma("journal_mode") + " synchronous=" +
                       store.Pragma("synchronous") + " page_size=" + store.Pragma("page_size") +
                       " locking_mode=" + store.Pragma("locking_mode"));
        int32_t tap = 0;
        for (auto _ : state) {
            ++tap;
            if (mode == SqliteCommit::OneTransaction) {
                store.Exec("BEGIN IMMEDIATE");
            }
            for (const TapWrite& write : kTapTexts) {
                store.PutText(write.key, tap % 2 != 0 ? write.odd : write.even);
            }
            store.PutInt(kTapInt, tap);
            if (mode == SqliteCommit::OneTransaction) {
                store.Exec("COMMIT");
            }
        }
        if (!store.error().empty()) {
            state.SkipWithError(store.error().c_str());
        }
    }
    fs::remove_all(folder);
}

// A naive store on SQLite's defaults, every key its own autocommit INSERT OR REPLACE.
void BM_StoreCommit_SqlitePerKeyAutocommit(benchmark::State& state) {
    RunSqliteCommit(state, kSqliteDefaults, SqliteCommit::PerKeyAutocommit);
}
BENCHMARK(BM_StoreCommit_SqlitePerKeyAutocommit)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Per-key autocommit at the store's own durability: what one transaction per frame saves.
void BM_StoreCommit_SqlitePerKeyWalNormal(benchmark::State& state) {
    RunSqliteCommit(state, kStoreWalNormal, SqliteCommit::PerKeyAutocommit);
}
BENCHMARK(BM_StoreCommit_SqlitePerKeyWalNormal)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The store's own scheme made durable at every frame: one WAL transaction, synchronous=FULL.
void BM_StoreCommit_SqliteWalFullSync(benchmark::State& state) {
    RunSqliteCommit(state, kStoreWalFull, SqliteCommit::OneTransaction);
}
BENCHMARK(BM_StoreCommit_SqliteWalFullSync)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Per-key autocommit at the same durability: a sync of the log per key.
void BM_StoreCommit_SqlitePerKeyWalFullSync(benchmark::State& state) {
    RunSqliteCommit(state, kStoreWalFull, SqliteCommit::PerKeyAutocommit);
}
BENCHMARK(BM_StoreCommit_SqlitePerKeyWalFullSync)->Unit(benchmark::kMicrosecond)->UseRealTime();

// ---- physical floors of a commit ----

// A file written from offset 0 again once `wrapAt` bytes are in it, as the store's log starts
// again after a checkpoint, so the floors do not grow a file without end.
class FloorFile {
public:
    explicit FloorFile(const fs::path& file)
        : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)) {}
    ~FloorFile() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FloorFile(const FloorFile&) = delete;
    FloorFile& operator=(const FloorFile&) = delete;

    int fd() const { return fd_; }

private:
    int fd_;
};

constexpr off_t kFloorWrap = 4 << 20;

// One write() of the tap's changed keys and values: the least any store that keeps them must
// hand the kernel.
void BM_StoreCommit_FloorWriteChangedBytes(benchmark::State& state) {
    const fs::path folder = BenchFolder("floor-write");
    {
        FloorFile file(folder / "changes.log");
        const std::string taps[2] = {ChangedBytesOfTap(1), ChangedBytesOfTap(2)};
        off_t offset = 0;
        int32_t tap = 0;
        for (auto _ : state) {
            const std::string& bytes = taps[++tap % 2];
            if (offset >= kFloorWrap) {
                offset = ::lseek(file.fd(), 0, SEEK_SET);
            }
            const ssize_t n = ::write(file.fd(), bytes.data(), bytes.size());
            if (n != static_cast<ssize_t>(bytes.size())) {
                state.SkipWithError(std::strerror(errno));
                break;
            }
            offset += n;
        }
        state.counters["bytes"] = static_cast<double>(taps[0].size());
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_StoreCommit_FloorWriteChangedBytes)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One pwrite() of as many bytes as the store's commit of a tap appends to prefs.db-wal: what
// the store's own write costs without SQLite around it.
void BM_StoreCommit_FloorPwriteWalBytes(benchmark::State& state) {
    const fs::path folder = BenchFolder("floor-pwrite");
    {
        FloorFile file(folder / "prefs.db-wal");
        const std::string bytes(WalBytesPerTap(), '\x5a');
        off_t offset = 0;
        for (auto _ : state) {
            if (offset >= kFloorWrap) {
                offset = 0;
            }
            const ssize_t n = ::pwrite(file.fd(), bytes.data(), bytes.size(), offset);
            if (n != static_cast<ssize_t>(bytes.size())) {
                state.SkipWithError(std::strerror(errno));
                break;
            }
            offset += n;
        }
        state.counters["bytes"] = static_cast<double>(bytes.size());
    }
    fs::remove_all(folder);
}
BENCHMARK(BM_StoreCommit_FloorPwriteWalBytes)->Unit(benchmark::kMicrosecond)->UseRealTime();

// How a preferences file reaches the disk.
enum class FileSave {
    FsyncRename,  // write a temporary file, fsync it, rename it over the old one
    Rename,       // the same without the fsync
    InPlace,      // overwrite the file's bytes where they are, no rename, no fsync
};

// A preferences file: the keys in memory, the whole store serialised as key=value lines on
// every save.
class FileStore {
public:
    FileStore(fs::path file, const std::vector<StoreKey>& keys, FileSave mode)
        : file_(std::move(file)), temporary_(file_.string() + ".tmp"), mode_(mode) {
        for (const StoreKey& entry : keys) {
            values_[entry.key] = {entry.isInt, entry.text, entry.number};
        }
    }

    void SetText(std::string_view key, std::string_view value) {
        Value& slot = values_[std::string(key)];
        slot = {false, std::string(value), 0};
    }
    void SetInt(std::string_view key, int32_t value) {
        values_[std::string(key)] = {true, {}, value};
    }

    // Empty on success, else what failed.
    std::string Save() {
        buffer_.clear();
        for (const auto& [key, value] : values_) {
            buffer_ += key;
            buffer_ += value.isInt ? "=i:" : "=s:";
            if (value.isInt) {
                buffer_ += std::to_string(value.number);
            } else {
                for (char c : value.text) {
                    if (c == '\\' || c == '\n') {
                        buffer_ += '\\';
                        buffer_ += c == '\n' ? 'n' : '\\';
                    } else {
                        buffer_ += c;
                    }
                }
            }
            buffer_ += '\n';
        }
        if (mode_ == FileSave::InPlace) {
            return Overwrite();
        }
        const int fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) {
            return std::strerror(errno);
        }
        std::string error = WriteAll(fd);
        if (error.empty() && mode_ == FileSave::FsyncRename && ::fsync(fd) != 0) {
            error = std::strerror(errno);
        }
        ::close(fd);
        if (error.empty() && ::rename(temporary_.c_str(), file_.c_str()) != 0) {
            error = std::strerror(errno);
        }
        return error;
    }
    size_t FileBytes() const { return buffer_.size(); }

private:
    // A kill or power loss halfway leaves a file of old and new bytes mixed.
    std::string Overwrite() {
        const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0) {
            return std::strerror(errno);
        }
        std::string error = WriteAll(fd);
        if (error.empty() && ::ftruncate(fd, static_cast<off_t>(buffer_.size())) != 0) {
            error = std::strerror(errno);
        }
        ::close(fd);
        return error;
    }
    std::string WriteAll(int fd) {
        size_t written = 0;
        while (written < buffer_.size()) {
            const ssize_t n = ::pwrite(fd, buffer_.data() + written, buffer_.size() - written,
                                       static_cast<off_t>(written));
            if (n < 0) {
                return std::strerror(errno);
            }
            written += static_cast<size_t>(n);
        }
        return {};
    }

    struct Value {
        bool isInt = false;
        std::string text;
        int32_t number = 0;
    };
    fs::path file_;
    std::string temporary_;
    FileSave mode_;
    std::map<std::string, Value, std::less<>> values_;
    std::string buffer_;
};

void RunFileStore(benchmark::State& state, FileSave mode) {
    const auto keys = StoreKeys();
    const fs::path folder = BenchFolder("file");
    {
        FileStore store(folder / "prefs.txt", keys, mode);
        std::string error = store.Save();
        int32_t tap = 0;
        for (auto _ : state) {
            ++tap;
            for (const TapWrite& write : kTapTexts) {
                store.SetText(write.key, tap % 2 != 0 ? write.odd : write.even);
            }
            store.SetInt(kTapInt, tap);
            if (error.empty()) {
                error = store.Save();
            }
        }
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
        }
        state.counters["file_bytes"] = static_cast<double>(store.FileBytes());
    }
    fs::remove_all(folder);
}

// write + fsync + rename per save: the last save survives a power loss.
void BM_StoreCommit_FileRewriteFsync(benchmark::State& state) {
    RunFileStore(state, FileSave::FsyncRename);
}
BENCHMARK(BM_StoreCommit_FileRewriteFsync)->Unit(benchmark::kMicrosecond)->UseRealTime();

// write + rename without fsync: survives a kill, but may come back old or empty after a power
// loss.
void BM_StoreCommit_FileRewriteNoFsync(benchmark::State& state) {
    RunFileStore(state, FileSave::Rename);
}
BENCHMARK(BM_StoreCommit_FileRewriteNoFsync)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The whole file overwritten in place: the raw cost of the bytes, with no consistency at all.
void BM_StoreCommit_FileOverwriteInPlace(benchmark::State& state) {
    RunFileStore(state, FileSave::InPlace);
}
BENCHMARK(BM_StoreCommit_FileOverwriteInPlace)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace lumika
