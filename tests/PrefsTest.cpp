/*
 * Writes through Prefs and then judges the result from outside: by opening the file again,
 * comparing raw bytes, querying through a separate SQLite connection and reading the recorded log
 * lines. PrefsFileTest gives a test its own folder and recorder, and the parameterised suites
 * derive from it and run one body over a table of cases. The usual path is to write, let the store
 * die or kill the child that holds it, alter the files, open again and compare Snapshot with an
 * expected map. An open store refuses a second open of its file, so it must be destroyed before
 * the next Prefs::Open. Log lines caused by the setup must be drained before the step under test.
 */
#include "platform/Prefs.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Effects.h"
#include "platform/Errors.h"
#include "platform/Log.h"
#include "support/ChildProcess.h"
#include "support/LogRoom.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;
using ValueType = Prefs::ValueType;

// A file that is not there reads as an empty string, because a stream that failed to open is at
// its end at once. PrefsDamageTest relies on this to tell whether a case left a -wal file.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the whole content. The stream is a temporary, so it is flushed and closed before the
// function returns and the next open sees all the bytes. The length comes from the string, so zero
// bytes are written too.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The output of mt19937 is fixed by the C++ standard, so a seed gives the same bytes on each run
// and a failing case can be repeated.
std::string RandomBytes(unsigned seed, size_t size) {
    std::mt19937 engine(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        c = static_cast<char>(engine() & 0xff);
    }
    return bytes;
}

// Everything the store holds, comparable in one EXPECT with a readable diff.
std::map<std::string, std::string> Snapshot(const Prefs& prefs) {
    std::map<std::string, std::string> out;
    prefs.ForEach([&](std::string_view key, ValueType type, std::string_view text, int32_t value) {
        // The type decides which of the two callback values counts. The prefix keeps a text and a
        // number with the same digits apart: "7" becomes "text:7" and 7 becomes "int:7".
        out[std::string(key)] =
            type == ValueType::Text ? "text:" + std::string(text) : "int:" + std::to_string(value);
    });
    return out;
}

// A connection that is not ours, for tampering with a file and for watching it.
class RawDb {
public:
    // sqlite3_open also accepts a path with no file yet, which is how the tests build a database
    // that Prefs did not create.
    explicit RawDb(const fs::path& file) { EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK); }
    ~RawDb() { sqlite3_close(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void Exec(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error != nullptr ? error : "");
        // SQLite allocated the message, so it must be given back to SQLite; after a success the
        // pointer is null and this does nothing.
        sqlite3_free(error);
    }
    // Gives the first column of the first row. No row and a NULL value both come back as "", so an
    // expected value has to be a non-empty text to prove anything.
    std::string QueryText(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK);
        std::string out;
        if (sqlite3_step(statement) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(statement, 0);
            out = text != nullptr ? reinterpret_cast<const char*>(text) : "";
        }
        // The column text belongs to the statement and dies here, so it was copied into a string
        // first.
        sqlite3_finalize(statement);
        return out;
    }
    // Leaves the -wal file behind on close, as a killed process would.
    void KeepWalOnClose() { sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr); }

private:
    sqlite3* db_ = nullptr;
};

// Appends to the file name itself, "prefs.db" to "prefs.db-wal"; the / operator would put a path
// separator in between.
fs::path WithSuffix(const fs::path& path, const std::string& suffix) {
    fs::path out = path;
    out += suffix;
    return out;
}

class PrefsFileTest : public ::testing::Test {
protected:
    // The folder is unique per process and test, so test programs running side by side do not meet
    // in it. Names of parameterised tests contain a slash, as in
    // "DamagedFileIsMovedAsideWhole/TextFile", which would make a nested folder; it becomes an
    // underscore. The folder is emptied first in case an earlier run with the same process id left
    // one.
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        folder_ =
            fs::temp_directory_path() / ("lumika-prefs-" + std::to_string(::getpid()) + "-" + name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        file_ = folder_ / "prefs.db";
        Log::SetRecorder(&log_);
    }
    void TearDown() override {
        // The recorder is a member of the fixture and dies after this, so the log must let go of
        // it first.
        Log::SetRecorder(nullptr);
        fs::remove_all(folder_);
    }

    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        for (const Effect& effect : log_.Recorded()) {
            lines.push_back(effect.fields.value("text", ""));
        }
        return lines;
    }

    // The files the store was moved aside to, without their side files.
    std::vector<fs::path> AsideFiles() const {
        // The whole name must match, which is what keeps side files out:
        // "prefs.db.damaged-20250105-100000-1" fits, the same name with "-wal" after it does not.
        // Directory order is unspecified, so a caller with several results must sort them.
        static const std::regex kAsideName(R"(prefs\.db\.damaged-\d{8}-\d{6}(-\d+)?)");
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            if (std::regex_match(entry.path().filename().string(), kAsideName)) {
                out.push_back(entry.path());
            }
        }
        return out;
    }

    fs::path folder_;
    fs::path file_;
    EffectRecorder log_;
};

// Writes applied in order; the last write of a key decides its type.
struct Write {
    const char* key;
    std::variant<int32_t, const char*> value;
};
// What one key must read as. Only the field that belongs to the type is compared; the other is a
// filler, and for Missing both are.
struct Expected {
    const char* key;
    ValueType type;
    const char* text;
    int32_t number;
};

void Apply(Prefs& prefs, const std::vector<Write>& writes) {
    for (const Write& write : writes) {
        if (const auto* number = std::get_if<int32_t>(&write.value)) {
            prefs.SetInt(write.key, *number);
        } else {
            prefs.SetString(write.key, std::get<const char*>(write.value));
        }
    }
}

// The defaults "default" and 42 differ from the values in kExpected, so a read that fell back
// cannot be mistaken for one that found its key.
void ExpectHolds(const Prefs& prefs, const std::vector<Expected>& expected) {
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.key);
        EXPECT_EQ(prefs.TypeOf(e.key), e.type);
        EXPECT_EQ(prefs.HasKey(e.key), e.type != ValueType::Missing);
        // Reads of another type fall back to the default.
        EXPECT_EQ(prefs.GetString(e.key, "default"),
                  e.type == ValueType::Text ? e.text : "default");
        EXPECT_EQ(prefs.GetInt(e.key, 42), e.type == ValueType::Int ? e.number : 42);
    }
}

// Covers both ends of the 32-bit range, an empty text, which still counts as present, and a change
// of type in each direction. "coins" goes from 300 to the minimum, so a store that kept the first
// write would show it.
const std::vector<Write> kWrites = {
    {"name", "Лумика"},      {"coins", 300},       {"coins", INT32_MIN},
    {"maxed", INT32_MAX},    {"empty", ""},        {"intThenText", 5},
    {"intThenText", "пять"}, {"textThenInt", "x"}, {"textThenInt", 7},
};
const std::vector<Expected> kExpected = {
    {"name", ValueType::Text, "Лумика", 0},      {"coins", ValueType::Int, "", INT32_MIN},
    {"maxed", ValueType::Int, "", INT32_MAX},    {"empty", ValueType::Text, "", 0},
    {"intThenText", ValueType::Text, "пять", 0}, {"textThenInt", ValueType::Int, "", 7},
    {"never", ValueType::Missing, "", 0},
};

TEST(PrefsTest, ValuesKeepTheirTypeInMemory) {
    auto prefs = Prefs::InMemory();
    Apply(*prefs, kWrites);
    ExpectHolds(*prefs, kExpected);
    // Without a default argument a missing key reads as an empty text or as 0.
    EXPECT_EQ(prefs->GetString("never"), "");
    EXPECT_EQ(prefs->GetInt("never"), 0);
}

// The digest is a function of the content alone, and its encoding is fixed: tools that read a
// store file themselves compute the same number.
TEST(PrefsTest, DigestFollowsTheContentNotTheOrderOfWrites) {
    auto a = Prefs::InMemory();
    a->SetString("Слово", "КОТ");
    a->SetInt("LevelNumberSaved", 7);
    // Reaches the content of the first store by another route: the other key order, and a level
    // that was 3 before it became 7. Neither may leave a trace in the digest.
    auto b = Prefs::InMemory();
    b->SetInt("LevelNumberSaved", 3);
    b->SetInt("LevelNumberSaved", 7);
    b->SetString("Слово", "КОТ");
    EXPECT_EQ(a->Digest(), b->Digest());
    EXPECT_EQ(a->Digest(), Prefs::DigestOf({{"LevelNumberSaved", ValueType::Int, "", 7},
                                            {"Слово", ValueType::Text, "КОТ", 0}}));
    // The check above compares two calls that could change together. This fixed number is what
    // notices a change of the encoding, which would break the tools that compute it on their own.
    EXPECT_EQ(a->Digest(), 0x7ea0bd6b530f4315ULL);

    b->SetString("LevelNumberSaved", "7");  // the same key with the other type
    EXPECT_NE(a->Digest(), b->Digest());
    // Keys and values are length-prefixed: moving a byte between them changes the digest.
    EXPECT_NE(Prefs::DigestOf({{"AB", ValueType::Text, "", 0}}),
              Prefs::DigestOf({{"A", ValueType::Text, "B", 0}}));
}

TEST_F(PrefsFileTest, ValuesKeepTheirTypeOnDisk) {
    // The temporary store lives only until the end of this statement; its end also frees the file,
    // so the open on the next line is not refused.
    Apply(*Prefs::Open(file_), kWrites);  // committed on destruction
    const auto reopened = Prefs::Open(file_);
    ExpectHolds(*reopened, kExpected);
    // The nine writes touch six keys. kExpected has seven entries, and "never" must not be in the
    // file, so 7 - 1 = 6.
    EXPECT_EQ(Snapshot(*reopened).size(), kExpected.size() - 1);
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(PrefsFileTest, PendingSetHoldsEachChangedKeyOnce) {
    {
        auto prefs = Prefs::Open(file_);
        const fs::path wal = WithSuffix(file_, "-wal");
        const std::string before = ReadBytes(wal);

        prefs->SetInt("stars", 1);
        prefs->SetInt("stars", 2);
        prefs->SetString("word", "КОТ");
        // Three sets, two keys: the second write of "stars" replaces the waiting one instead of
        // adding to it.
        EXPECT_EQ(prefs->PendingCount(), 2u);
        prefs->Commit();
        EXPECT_EQ(prefs->PendingCount(), 0u);
        const std::string afterCommit = ReadBytes(wal);
        EXPECT_NE(afterCommit, before);

        // Same values again, and an empty commit: the file is not touched.
        prefs->SetInt("stars", 2);
        prefs->SetString("word", "КОТ");
        // A set equal to the value already held is not queued, so setting the same state again
        // each frame costs no disk write.
        EXPECT_EQ(prefs->PendingCount(), 0u);
        prefs->Commit();
        EXPECT_EQ(ReadBytes(wal), afterCommit);
    }
    // The store has closed by now, so this reads the file through another connection and not the
    // value Prefs had in memory.
    EXPECT_EQ(RawDb(file_).QueryText("SELECT int_value FROM prefs WHERE key = 'stars'"), "2");
}

// Two games on one store would each write from their own memory, and the board that comes
// back mixes both (a letter in a slot whose tile the other game still offers).
TEST_F(PrefsFileTest, SecondOpenIsRefusedAndChangesNothing) {
    auto writer = Prefs::Open(file_);
    writer->SetString("word", "КОТ");
    writer->SetInt("coins", 300);
    writer->Commit();
    // Kept uncommitted across the refused open, to show later that the attempt did not lose the
    // waiting write.
    writer->SetString("word", "ПЁС");  // pending

    // Names and bytes of everything in the folder. Comparing the whole map afterwards also catches
    // a file that the refused open created or removed, not only a changed one.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder_)) {
        files[entry.path().filename().string()] = ReadBytes(entry.path());
    }
    try {
        Prefs::Open(file_);
        ADD_FAILURE() << "a second store opened on the same file";
    } catch (const StoreBusyError& error) {
        EXPECT_NE(std::string(error.what()).find(folder_.string()), std::string::npos)
            << error.what();
    }
    std::map<std::string, std::string> after;
    for (const auto& entry : fs::directory_iterator(folder_)) {
        after[entry.path().filename().string()] = ReadBytes(entry.path());
    }
    EXPECT_EQ(after, files);
    EXPECT_TRUE(LogLines().empty());

    // The first store must still be able to write after the refusal. This commit carries both the
    // level and the waiting "ПЁС".
    writer->SetInt("level", 4);
    writer->Commit();
    EXPECT_EQ(writer->PendingCount(), 0u);
    // Without this the check below would itself be refused with StoreBusyError.
    writer.reset();
    const std::map<std::string, std::string> committed = {
        {"coins", "int:300"}, {"level", "int:4"}, {"word", "text:ПЁС"}};
    EXPECT_EQ(Snapshot(*Prefs::Open(file_)), committed);
}

TEST_F(PrefsFileTest, KilledProcessLosesOnlyTheUncommittedFrame) {
    // The store has to die in a process of its own. SIGKILL cannot be handled, so no destructor
    // runs, and the commit that a normal close would make does not happen.
    const testing::ChildExit child = testing::RunForked([this] {
        auto prefs = Prefs::Open(file_);
        prefs->SetString("word", "КОТ");
        prefs->SetInt("coins", 300);
        prefs->Commit();
        prefs->SetString("word", "ПЁС");
        prefs->SetInt("level", 4);
        ::kill(::getpid(), SIGKILL);
        // Reached only if the signal did not end the child; the check of child.signal then fails.
        return 1;
    });
    ASSERT_EQ(child.signal, SIGKILL) << "child " << child.Describe();

    const std::map<std::string, std::string> committed = {{"coins", "int:300"},
                                                          {"word", "text:КОТ"}};
    // The two writes after the commit go together: the word is back at "КОТ" and there is no
    // "level".
    EXPECT_EQ(Snapshot(*Prefs::Open(file_)), committed);
    EXPECT_TRUE(AsideFiles().empty());
}

// Writes past `bytes` fail with EFBIG while it lives, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(uintmax_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // By default SIGXFSZ ends the process. With the signal ignored, the write returns an error
        // instead, which is what the store has to cope with.
        previous_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Only the soft limit is lowered. The hard one stays, so the destructor may raise the soft
        // limit again without special rights. Both the limit and the signal setting hold for the
        // whole process while this object lives.
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

// Saves made before the store took its own lock, smaller pages and its WAL index in memory:
// SQLite's default 4096-byte pages, a shared-memory index, and a log a killed game left.
TEST_F(PrefsFileTest, StoreWrittenTheOldWayOpensAndKeepsItsFormat) {
    {
        RawDb old(file_);
        old.Exec("PRAGMA journal_mode = WAL");
        old.Exec("PRAGMA synchronous = NORMAL");
        old.Exec(
            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, "
            "text_value TEXT, int_value INTEGER) WITHOUT ROWID");
        old.Exec("PRAGMA application_id = 1280133953");
        old.Exec("PRAGMA user_version = 1");
        // Moves the table into the main file and empties the log, so the rows inserted from here
        // on are in the log alone.
        old.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
        // Type 2 goes with int_value and type 1 with text_value; the column not in use is NULL.
        old.Exec("INSERT INTO prefs VALUES('LevelNumberSaved', 2, NULL, 4)");
        old.Exec("INSERT INTO prefs VALUES('RightWord', 1, 'ЗУБ', NULL)");
        old.Exec("INSERT INTO prefs VALUES('Letter12SavedState', 1, 'active', NULL)");
        old.KeepWalOnClose();
    }
    // A WAL file starts with a 32-byte header, so a larger one has frames behind it. Without them
    // the test would not show that the open reads a leftover log.
    ASSERT_GT(fs::file_size(WithSuffix(file_, "-wal")), 32u);  // the rows are in the log only
    ASSERT_TRUE(fs::exists(WithSuffix(file_, "-shm")));
    {
        auto prefs = Prefs::Open(file_);
        const std::map<std::string, std::string> saved = {{"Letter12SavedState", "text:active"},
                                                          {"LevelNumberSaved", "int:4"},
                                                          {"RightWord", "text:ЗУБ"}};
        EXPECT_EQ(Snapshot(*prefs), saved);
        prefs->SetString("Letter12SavedState", "inactive");
        prefs->SetString("UserAnswerLetter1Saved", "З");
        prefs->Commit();
    }
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_TRUE(LogLines().empty()) << ::testing::PrintToString(LogLines());
    // Still a store an older build opens as it always did.
    RawDb old(file_);
    EXPECT_EQ(old.QueryText("PRAGMA page_size"), "4096");
    // WAL mode is recorded in the database file, so a fresh connection reports it without having
    // set it.
    EXPECT_EQ(old.QueryText("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(old.QueryText("SELECT text_value FROM prefs WHERE key = 'Letter12SavedState'"),
              "inactive");
    EXPECT_EQ(old.QueryText("SELECT text_value FROM prefs WHERE key = 'UserAnswerLetter1Saved'"),
              "З");
}

TEST_F(PrefsFileTest, FailedCommitIsRetriedNextFrame) {
    auto prefs = Prefs::Open(file_);
    {
        // The log cannot grow, as on a full disk.
        FileSizeLimit full(fs::file_size(WithSuffix(file_, "-wal")));

        prefs->Commit();  // nothing pending: does not even try
        EXPECT_TRUE(LogLines().empty());

        // The log is already at its limit, so this write has nowhere to go. The two commits stand
        // for two frames: the value stays pending and still reads as 250 from memory, and the
        // second failure adds no line.
        prefs->SetInt("coins", 250);
        prefs->Commit();
        prefs->Commit();
        EXPECT_EQ(prefs->PendingCount(), 1u);
        EXPECT_EQ(prefs->GetInt("coins"), 250);
        EXPECT_EQ(LogLines().size(), 1u) << "one line per outage, not per frame";
    }
    // The limit ended with the block above. One commit now takes the new word and the coins that
    // were waiting, and both must be in the file after the reopen.
    prefs->SetString("word", "КОТ");
    prefs->Commit();
    EXPECT_EQ(prefs->PendingCount(), 0u);
    EXPECT_EQ(LogLines().size(), 2u) << "and one when commits work again";
    prefs.reset();
    const std::map<std::string, std::string> committed = {{"coins", "int:250"},
                                                          {"word", "text:КОТ"}};
    EXPECT_EQ(Snapshot(*Prefs::Open(file_)), committed);
}

// Text of `size` letters, different for each seed.
std::string RandomLetters(unsigned seed, size_t size) {
    std::mt19937 engine(seed);
    std::string text(size, 'a');
    for (char& c : text) {
        // One-byte letters from 'a' to 'z', so the number of letters is also the number of bytes.
        c = static_cast<char>('a' + engine() % 26);
    }
    return text;
}

// Commits far larger than a tap's, in one long text or spread over many keys: the log's file
// layer writes them in parts, since SQLite's own cannot write 128 KiB at once.
struct LongCommit {
    size_t bytes;
    int keys;
};

class PrefsLongCommitTest : public PrefsFileTest,
                            public ::testing::WithParamInterface<LongCommit> {};

TEST_P(PrefsLongCommitTest, LandsAndReadsBackAfterReopening) {
    const auto [bytes, keys] = GetParam();
    uint64_t digest = 0;
    {
        auto prefs = Prefs::Open(file_);
        for (int k = 0; k < keys; ++k) {
            // The bytes are shared out evenly: 300000 over 100 keys makes 3000 each. The key's
            // index is the seed, so texts that ended up under each other's keys would change the
            // digest.
            prefs->SetString("Big" + std::to_string(k), RandomLetters(k, bytes / keys));
        }
        prefs->Commit();
        EXPECT_EQ(prefs->PendingCount(), 0u);
        // And the run's later commits land too.
        prefs->SetInt("BalanceCoins", 4242);
        prefs->Commit();
        EXPECT_EQ(prefs->PendingCount(), 0u);
        // Taken while the store is open and compared after the reopen. It covers the content of
        // all the keys, where the checks by name look at two.
        digest = prefs->Digest();
    }
    EXPECT_TRUE(LogLines().empty()) << ::testing::PrintToString(LogLines());
    auto reopened = Prefs::Open(file_);
    EXPECT_EQ(reopened->KeyCount(), static_cast<size_t>(keys) + 1);
    EXPECT_EQ(reopened->GetString("Big0").size(), bytes / keys);
    EXPECT_EQ(reopened->GetInt("BalanceCoins"), 4242);
    EXPECT_EQ(reopened->Digest(), digest);
}

// The sizes lie on both sides of 128 KiB, which is 131072 bytes: 130000 is just under it, 128 *
// 1024 is exactly on it, and the largest commits are 4 MiB, once as a single text and once as
// eight of 512 KiB.
const LongCommit kLongCommits[] = {
    {64 * 1024, 1},   {128 * 1024, 1},      {130000, 1},          {300000, 100},
    {1024 * 1024, 1}, {4 * 1024 * 1024, 8}, {4 * 1024 * 1024, 1},
};

// Names each test after its case, such as "300000BytesIn100Keys". The names must be unique and may
// hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sizes, PrefsLongCommitTest, ::testing::ValuesIn(kLongCommits),
                         [](const auto& param) {
                             return std::to_string(param.param.bytes) + "BytesIn" +
                                    std::to_string(param.param.keys) + "Keys";
                         });

// The disk fills up during a commit: the commit fails whole and later ones wait for it. Once
// there is room the next commit lands all of it and all written since, and later ones land.
struct FullDisk {
    const char* name;
    int64_t room;  // what the log still takes when the commit begins
    size_t wordBytes;
};

class PrefsFullDiskTest : public PrefsFileTest, public ::testing::WithParamInterface<FullDisk> {};

TEST_P(PrefsFullDiskTest, CommitsLandAgainOnceThereIsRoom) {
    const FullDisk& c = GetParam();
    const std::string word = RandomLetters(7, c.wordBytes);
    auto prefs = Prefs::Open(file_);
    prefs->SetInt("BalanceCoins", 1);
    prefs->Commit();
    {
        // Begins after the first commit has landed, so the room is counted on top of what the log
        // already holds.
        testing::LogRoom full(c.room);
        prefs->SetString("RightWord", word);
        prefs->SetInt("BalanceCoins", 2);
        prefs->Commit();
        // Both keys wait, even where part of the data found room. BalanceCoins was committed as 1
        // before and is pending again as 2.
        EXPECT_EQ(prefs->PendingCount(), 2u);
        prefs->SetInt("LevelNumberSaved", 3);
        prefs->Commit();
        EXPECT_EQ(prefs->PendingCount(), 3u);
    }
    // Nothing was set since the outage, so this commit has only the three waiting keys to go on;
    // it must land them without a new write to prompt it.
    prefs->Commit();
    EXPECT_EQ(prefs->PendingCount(), 0u);
    prefs->SetInt("BalanceCoins", 4);
    prefs->Commit();
    EXPECT_EQ(prefs->PendingCount(), 0u);
    // Compared as a whole: two failed commits give one line, the first that works gives the other,
    // and the last commit adds none.
    EXPECT_EQ(LogLines(), (std::vector<std::string>{
                              "Prefs: commit failed, will retry every frame: database or disk "
                              "is full",
                              "Prefs: commit works again"}));

    // Landed at those commits, not at the close: the files as they stand, as a killed game
    // would leave them, hold it all.
    const fs::path killed = folder_ / "killed" / "prefs.db";
    // The store is still open here. A copy under another path is not held by its lock, and the
    // commit made at close cannot help it. The log must be copied along, since the last commits
    // may be in it alone.
    fs::create_directories(killed.parent_path());
    fs::copy_file(file_, killed);
    fs::copy_file(WithSuffix(file_, "-wal"), WithSuffix(killed, "-wal"));
    auto reopened = Prefs::Open(killed);
    // Compared with == so that a failure prints the short message and not two texts of up to
    // 300000 letters.
    EXPECT_TRUE(reopened->GetString("RightWord") == word) << "the word is lost or changed";
    EXPECT_EQ(reopened->GetInt("LevelNumberSaved"), 3);
    EXPECT_EQ(reopened->GetInt("BalanceCoins"), 4);
}

// A WAL frame is a 24-byte header and a page of at least 512 bytes, so 100 bytes of room cuts the
// first one short. 100 * 1024 is 102400 bytes, about a third of the long word, so that commit
// fails after part of it could be written.
const FullDisk kFullDisks[] = {
    {"NoRoomAtAll", 0, 10},
    {"RoomForPartOfAWrite", 100, 10},
    {"NoRoomForALongCommit", 0, 300000},
    {"RoomForPartOfALongCommit", 100 * 1024, 300000},
};

INSTANTIATE_TEST_SUITE_P(Outages, PrefsFullDiskTest, ::testing::ValuesIn(kFullDisks),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PrefsFileTest, StoreFilesAreOwnerOnly) {
    const mode_t saved = ::umask(0);  // SQLite alone would create 0644 under this
    {
        auto prefs = Prefs::Open(file_);
        prefs->SetInt("coins", 1);
        prefs->Commit();
        // The empty suffix stands for the database file itself.
        for (const char* suffix : {"", "-wal", ".lock"}) {
            struct stat info {};
            ASSERT_EQ(::stat(WithSuffix(file_, suffix).c_str(), &info), 0) << suffix;
            EXPECT_EQ(info.st_mode & 0777, 0600u) << suffix;
        }
        // The WAL index lives in the game's memory: no shared-memory file for others to read.
        EXPECT_FALSE(fs::exists(WithSuffix(file_, "-shm")));
    }
    // A store left readable by an older build is tightened at open.
    ::chmod(file_.c_str(), 0644);
    Prefs::Open(file_);
    struct stat info {};
    ASSERT_EQ(::stat(file_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ::umask(saved);
}

TEST_F(PrefsFileTest, EmptyFileIsANewStore) {
    // SQLite takes a file of zero length for an empty database, so this one must start as a new
    // store and not be moved aside as damaged.
    WriteBytes(file_, "");
    {
        auto prefs = Prefs::Open(file_);
        EXPECT_TRUE(Snapshot(*prefs).empty());
        prefs->SetInt("coins", 300);
    }
    EXPECT_EQ(Prefs::Open(file_)->GetInt("coins"), 300);
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(PrefsFileTest, MissingFoldersAreCreated) {
    const fs::path deep = folder_ / "a" / "b" / "prefs.db";
    Prefs::Open(deep)->SetInt("coins", 5);
    EXPECT_EQ(Prefs::Open(deep)->GetInt("coins"), 5);
}

TEST_F(PrefsFileTest, UncreatableStoreStopsStartup) {
    // Two different obstacles: a plain file where a parent folder is needed, so "saves" cannot be
    // made below it, and a folder standing where the database file should be. The error must name
    // the full path asked for in both.
    WriteBytes(folder_ / "blocker", "not a folder");
    fs::create_directories(folder_ / "folder.db");
    for (const fs::path& path :
         {folder_ / "blocker" / "saves" / "prefs.db", folder_ / "folder.db"}) {
        SCOPED_TRACE(path.string());
        try {
            Prefs::Open(path);
            ADD_FAILURE() << "opened";
        } catch (const StartupError& error) {
            EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos)
                << error.what();
        }
    }
    // The failed open must not have replaced the file that was in its way.
    EXPECT_EQ(ReadBytes(folder_ / "blocker"), "not a folder");
}

// Each maker leaves a file at `file` that must not be taken for our store.
struct DamageCase {
    const char* name;
    void (*make)(const fs::path& file);
    // Whether the case also leaves a log, which must then be moved along with the file. The test
    // checks this against the disk first, so a maker that no longer does its job fails there.
    bool leavesWal;
};

// Googletest finds this through the namespace of the type and prints the name of the case;
// otherwise it would print the raw bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* out) {
    *out << c.name;
}

// Each text is 100 letters, so 300 keys are about 30000 bytes and fill many pages. The store
// closes on return, which puts everything into the main file before a case damages it. The letters
// go round after 26 keys: "level.27" holds b's.
void MakeOurStore(const fs::path& file, int keys) {
    auto prefs = Prefs::Open(file);
    for (int i = 0; i < keys; ++i) {
        prefs->SetString("level." + std::to_string(i), std::string(100, 'a' + i % 26));
    }
}

const DamageCase kDamageCases[] = {
    {"RandomBytes", [](const fs::path& file) { WriteBytes(file, RandomBytes(7, 4096)); }, false},
    {"TextFile", [](const fs::path& file) { WriteBytes(file, "coins=300\n"); }, false},
    {"TruncatedStore",
     [](const fs::path& file) {
         MakeOurStore(file, 300);
         // The cut falls inside a page. Pages are a power of two of at least 512 bytes, so half
         // the file is a multiple of 256, and 123 more is never a page boundary.
         fs::resize_file(file, fs::file_size(file) / 2 + 123);
     },
     false},
    {"FreelistCountWrong",  // the rows still read; only the integrity check sees it
     [](const fs::path& file) {
         MakeOurStore(file, 300);
         std::string bytes = ReadBytes(file);
         bytes[39] = 3;  // big-endian free page count at offset 36
         WriteBytes(file, bytes);
     },
     false},
    {"OtherProgramsDatabaseWithWal",
     [](const fs::path& file) {
         // The connection closes without a checkpoint, so the table and its row are in the log
         // alone. Moving only the main file aside would lose them.
         RawDb db(file);
         db.Exec("PRAGMA journal_mode = WAL");
         db.Exec("CREATE TABLE users(id INTEGER PRIMARY KEY, name TEXT)");
         db.Exec("INSERT INTO users(name) VALUES('Алиса')");
         db.KeepWalOnClose();
     },
     true},
    {"OtherApplicationId",
     [](const fs::path& file) {
         MakeOurStore(file, 3);
         RawDb(file).Exec("PRAGMA application_id = 305419896");
     },
     false},
    {"OurIdForeignSchema",
     [](const fs::path& file) {
         // The application id and the format version are both right, so only the tables can show
         // that this is not our store.
         RawDb db(file);
         db.Exec("CREATE TABLE settings(name TEXT, value TEXT)");
         db.Exec("PRAGMA application_id = 1280133953");  // ours
         db.Exec("PRAGMA user_version = 1");
     },
     false},
    {"ExtraTable",
     [](const fs::path& file) {
         // Here the id, the version and the prefs table are all right; one table too many is
         // enough for the file to be set aside.
         MakeOurStore(file, 3);
         RawDb(file).Exec("CREATE TABLE scores(value INTEGER)");
     },
     false},
    {"NewerFormat",
     [](const fs::path& file) {
         MakeOurStore(file, 3);
         RawDb(file).Exec("PRAGMA user_version = 2");
     },
     false},
};

class PrefsDamageTest : public PrefsFileTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(PrefsDamageTest, DamagedFileIsMovedAsideWhole) {
    GetParam().make(file_);
    // Some makers go through Prefs, so anything they logged is dropped before the lines of the
    // open under test are counted.
    log_.Drain();
    const std::string original = ReadBytes(file_);
    const std::string originalWal = ReadBytes(WithSuffix(file_, "-wal"));
    ASSERT_EQ(GetParam().leavesWal, !originalWal.empty());

    {
        auto prefs = Prefs::Open(file_);
        EXPECT_TRUE(Snapshot(*prefs).empty());
        prefs->SetInt("coins", 300);
    }

    const std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), original);
    if (GetParam().leavesWal) {
        // SQLite finds a log by its database's name, so the moved log needs the new name plus
        // "-wal". The bytes are compared before the connection below opens the pair, because its
        // close can checkpoint the log into the file.
        EXPECT_EQ(ReadBytes(WithSuffix(aside[0], "-wal")), originalWal);
        // The pair still opens: the other program's data is all there.
        EXPECT_EQ(RawDb(aside[0]).QueryText("SELECT name FROM users"), "Алиса");
    }
    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(file_.string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(aside[0].string()), std::string::npos) << lines[0];

    // The fresh store is a normal one.
    EXPECT_EQ(Prefs::Open(file_)->GetInt("coins"), 300);
    // The store made in place of the damaged file opens without being moved aside in turn.
    EXPECT_EQ(AsideFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Files, PrefsDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& param) { return std::string(param.param.name); });

// A row that does not read costs the player that key, not the whole store.
struct BadRowCase {
    const char* name;
    const char* sql;
    // A key that can be named is written with its quotes, as the log shows it. An entry without
    // quotes is a phrase for a row whose key cannot be named, and no good row is missing because
    // of it.
    std::vector<std::string> dropped;  // what the log names, one line each
};

void PrintTo(const BadRowCase& c, std::ostream* out) {
    *out << c.name;
}

// SQLite keeps values that do not fit the column's declared type: the word and 1.5 stay text and a
// fraction in an INTEGER column, and a blob stays a blob as a key. 4294967296 is 2 to the 32nd, so
// cutting it to 32 bits would quietly give 0 coins; it must be dropped instead. TwoRows breaks two
// keys at once, to show that each gets its own line.
const BadRowCase kBadRows[] = {
    {"UnknownType", "UPDATE prefs SET type = 7 WHERE key = 'RightWord'", {"\"RightWord\""}},
    {"TextNull", "UPDATE prefs SET text_value = NULL WHERE key = 'RightWord'", {"\"RightWord\""}},
    {"IntBeyond32Bits",
     "UPDATE prefs SET int_value = 4294967296 WHERE key = 'BalanceCoins'",
     {"\"BalanceCoins\""}},
    {"IntAsText",
     "UPDATE prefs SET int_value = 'много' WHERE key = 'BalanceCoins'",
     {"\"BalanceCoins\""}},
    {"IntAsFraction",
     "UPDATE prefs SET int_value = 1.5 WHERE key = 'BalanceCoins'",
     {"\"BalanceCoins\""}},
    {"KeyNotText", "INSERT INTO prefs VALUES(x'00ff', 1, 'x', NULL)", {"key is not text"}},
    {"TwoRows",
     "UPDATE prefs SET type = 0 WHERE key IN ('RightWord', 'LevelNumberSaved')",
     {"\"LevelNumberSaved\"", "\"RightWord\""}},
};

class PrefsBadRowTest : public PrefsFileTest, public ::testing::WithParamInterface<BadRowCase> {};

TEST_P(PrefsBadRowTest, GoodRowsAreKeptAndEachDroppedKeyIsLogged) {
    {
        auto prefs = Prefs::Open(file_);
        prefs->SetInt("LevelNumberSaved", 4);
        prefs->SetInt("BalanceCoins", 860);
        prefs->SetString("RightWord", "ЗУБ");
        prefs->SetString("Letter12Saved", "З");
    }
    RawDb(file_).Exec(GetParam().sql);
    log_.Drain();
    // Read after the row was spoiled and before the open, since the file set aside must be the
    // spoiled one, byte for byte.
    const std::string original = ReadBytes(file_);
    std::map<std::string, std::string> good = {{"BalanceCoins", "int:860"},
                                               {"Letter12Saved", "text:З"},
                                               {"LevelNumberSaved", "int:4"},
                                               {"RightWord", "text:ЗУБ"}};
    for (const std::string& dropped : GetParam().dropped) {
        if (dropped.front() == '"') {
            // Takes the quotes off: the 11 characters of "RightWord" in quotes leave the 9 of the
            // key. What remains in the map is what must survive.
            good.erase(dropped.substr(1, dropped.size() - 2));
        }
    }

    EXPECT_EQ(Snapshot(*Prefs::Open(file_)), good);

    const std::vector<fs::path> aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), original);
    const std::vector<std::string> lines = LogLines();
    // One line for each dropped row, then a last one that names where the old file went.
    ASSERT_EQ(lines.size(), GetParam().dropped.size() + 1);
    for (size_t i = 0; i < GetParam().dropped.size(); ++i) {
        EXPECT_NE(lines[i].find("dropped"), std::string::npos) << lines[i];
        // The names are looked for in all the lines but the last, so the test does not depend on
        // the order in which the rows are read.
        const bool named =
            std::any_of(lines.begin(), lines.end() - 1, [&](const std::string& line) {
                return line.find(GetParam().dropped[i]) != std::string::npos;
            });
        EXPECT_TRUE(named) << GetParam().dropped[i];
    }
    EXPECT_NE(lines.back().find(aside[0].string()), std::string::npos) << lines.back();

    // The good rows are in the fresh store's file, which opens without a word.
    log_.Drain();
    EXPECT_EQ(Snapshot(*Prefs::Open(file_)), good);
    EXPECT_EQ(AsideFiles().size(), 1u);
    EXPECT_TRUE(LogLines().empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, PrefsBadRowTest, ::testing::ValuesIn(kBadRows),
                         [](const auto& param) { return std::string(param.param.name); });

// The WAL header as SQLite's file format describes it, for writing headers of our own.
struct WalHeader {
    // Kept as numbers read from big-endian bytes, whichever byte order the checksum uses.
    uint32_t words[8];  // magic, version, page size, checkpoint, salt-1, salt-2, checksums

    // Needs at least 32 bytes; the test makes sure of that before a case calls it. The bytes 00 00
    // 10 00 read as 4096.
    static WalHeader Read(const std::string& bytes) {
        WalHeader header{};
        for (int i = 0; i < 8; ++i) {
            for (int b = 0; b < 4; ++b) {
                header.words[i] =
                    header.words[i] << 8 | static_cast<unsigned char>(bytes[i * 4 + b]);
            }
        }
        return header;
    }
    // The checksums over the first six words, in the byte order the magic number names.
    void Seal() {
        // Two running sums over pairs of words, each feeding the other and wrapping at 32 bits.
        // Starting with the pair 1, 2 gives s1 = 1 and s2 = 2 + 1 = 3; a next pair 3, 4 gives s1 =
        // 1 + 3 + 3 = 7 and s2 = 3 + 4 + 7 = 14. The order within a step matters, since s2 uses
        // the new s1.
        uint32_t s1 = 0;
        uint32_t s2 = 0;
        for (int i = 0; i < 6; i += 2) {
            s1 += Word(i) + s2;
            s2 += Word(i + 1) + s1;
        }
        words[6] = s1;
        words[7] = s2;
    }
    // Overwrites the first 32 bytes only, highest byte of each word first; the frames behind the
    // header stay as they were.
    void WriteInto(std::string& bytes) const {
        for (int i = 0; i < 8; ++i) {
            for (int b = 0; b < 4; ++b) {
                bytes[i * 4 + b] = static_cast<char>(words[i] >> (24 - 8 * b));
            }
        }
    }

private:
    // The lowest bit of the magic number says how the checksum reads its words: set for
    // big-endian, clear for little-endian. The words are held as big-endian values, so in the
    // second case the bytes are turned round: 0x11223344 becomes 0x44332211.
    uint32_t Word(int i) const {
        if ((words[0] & 1) != 0) {
            return words[i];
        }
        const uint32_t w = words[i];
        return (w >> 24) | ((w >> 8) & 0xff00) | ((w << 8) & 0xff0000) | (w << 24);
    }
};

struct WalCase {
    const char* name;
    void (*damage)(std::string& wal);
    // Whether the open must set the log aside; if not, its commits must all be read.
    bool damaged;
};

void PrintTo(const WalCase& c, std::ostream* out) {
    *out << c.name;
}

// Each case changes one field and, except where the checksum itself is the fault, seals the
// header again, so every check is seen on its own.
template <int Word, uint32_t Value>
void SetAndSeal(std::string& wal) {
    // The order is fixed: the checksum must be computed after the word has changed and before the
    // header goes back into the bytes.
    WalHeader header = WalHeader::Read(wal);
    header.words[Word] = Value;
    header.Seal();
    header.WriteInto(wal);
}

// The first case is the control: its header must still be accepted, which shows that Seal computes
// the checksum as SQLite does. Without it the others could pass merely because of a bad seal. 1000
// is within the range of page sizes but not a power of two; 256 is one but below SQLite's minimum
// of 512. Byte 17 is inside salt-1, which takes bytes 16 to 19, and that case leaves the checksum
// alone.
const WalCase kWalCases[] = {
    {"ResealedAsItWas", SetAndSeal<3, 0>, false},  // the checkpoint sequence of a new log is 0
    {"ZeroedHeader", [](std::string& wal) { std::fill_n(wal.begin(), 32, '\0'); }, true},
    {"OtherMagic", SetAndSeal<0, 0x377f0684>, true},
    {"OtherFormatVersion", SetAndSeal<1, 3007001>, true},
    {"PageSizeNotAPowerOfTwo", SetAndSeal<2, 1000>, true},
    {"PageSizeTooSmall", SetAndSeal<2, 256>, true},
    {"SaltChangedChecksumNot", [](std::string& wal) { wal[17] ^= 0x40; }, true},
};

class PrefsWalTest : public PrefsFileTest, public ::testing::WithParamInterface<WalCase> {};

// Committed taps live in the log until a checkpoint; a log whose header does not check out is
// kept aside before SQLite takes it for an empty one and writes over it.
TEST_P(PrefsWalTest, DamagedLogHeaderIsCopiedAsideBeforeItIsOverwritten) {
    Prefs::Open(file_)->SetInt("LevelNumberSaved", 4);  // checkpointed when it closes
    // The child's two commits stay in the log because it is killed before it can close and
    // checkpoint. The level is in the main file and the two letters are not, so the result shows
    // which of the files was used.
    const testing::ChildExit child = testing::RunForked([this] {
        auto prefs = Prefs::Open(file_);
        prefs->SetString("UserAnswerLetter1Saved", "З");
        prefs->Commit();
        prefs->SetString("UserAnswerLetter2Saved", "У");
        prefs->Commit();
        ::kill(::getpid(), SIGKILL);
        return 1;
    });
    ASSERT_EQ(child.signal, SIGKILL) << "child " << child.Describe();
    const fs::path wal = WithSuffix(file_, "-wal");
    std::string walBytes = ReadBytes(wal);
    ASSERT_GT(walBytes.size(), 32u);
    GetParam().damage(walBytes);
    WriteBytes(wal, walBytes);
    // Both files are remembered as they are just before the open, for comparison with the copies.
    const std::string dbBytes = ReadBytes(file_);
    log_.Drain();

    const std::map<std::string, std::string> checkpointed = {{"LevelNumberSaved", "int:4"}};
    std::map<std::string, std::string> committed = checkpointed;
    committed["UserAnswerLetter1Saved"] = "text:З";
    committed["UserAnswerLetter2Saved"] = "text:У";
    // With a damaged header only the level is left in the live store, and the letters are in the
    // copy alone; with a good one all three keys are read.
    EXPECT_EQ(Snapshot(*Prefs::Open(file_)), GetParam().damaged ? checkpointed : committed);

    const std::vector<fs::path> aside = AsideFiles();
    const std::vector<std::string> lines = LogLines();
    if (!GetParam().damaged) {
        EXPECT_TRUE(aside.empty());
        // The streamed part is evaluated only when the check fails, so front() is not called on an
        // empty vector.
        EXPECT_TRUE(lines.empty()) << lines.front();
        return;
    }
    ASSERT_EQ(aside.size(), 1u);
    // Unlike a damaged store, the main file is still in use here, so what stands aside is a copy
    // of it, together with the log it belongs to.
    EXPECT_EQ(ReadBytes(aside[0]), dbBytes);
    EXPECT_EQ(ReadBytes(WithSuffix(aside[0], "-wal")), walBytes);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(wal.string()), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(aside[0].string()), std::string::npos) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(Logs, PrefsWalTest, ::testing::ValuesIn(kWalCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PrefsFileTest, SecondDamagedFileNeverReplacesTheFirst) {
    const std::string first = RandomBytes(1, 2048);
    const std::string second = RandomBytes(2, 2048);
    WriteBytes(file_, first);
    Prefs::Open(file_);
    // Clears what the first fresh store may have left, so that no older log lies beside the second
    // damaged file. Removing a file that is not there is no error.
    fs::remove(WithSuffix(file_, "-wal"));
    fs::remove(WithSuffix(file_, "-shm"));
    WriteBytes(file_, second);
    Prefs::Open(file_);

    // Both opens can fall within the same second and so get the same time stamp; the two contents
    // must be there all the same. The files come in no fixed order, so both lists are sorted
    // before they are compared.
    std::vector<std::string> contents;
    for (const fs::path& path : AsideFiles()) {
        contents.push_back(ReadBytes(path));
    }
    std::sort(contents.begin(), contents.end());
    std::vector<std::string> expected = {first, second};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(contents, expected);
}

}  // namespace
}  // namespace lumika
