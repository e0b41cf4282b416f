// lumika-killtest: plays the real lumika-sim with a seeded random player, kills it with SIGKILL
// at random moments — between commands, inside a long wait, right after a commit — starts it
// again on the same save folder, and checks what came back. See docs/testing.md.
//
//   lumika-killtest [--sim PATH] [--levels FILE] [--set Component.field=JSON]... [--kills N]
//                   [--seed S] [--passes N] [--dump FILE] [--keep] [--verbose]
//
// After every kill the store file must hold exactly the content of a commit of the killed run
// (the last it printed, or the one after it when the kill came between the commit and its
// line), and every state, restored or seen live, must be a proper board that follows from the
// one before, with coins, adverts and the shop offer's cool-down as EconomyRules.h has them.
// Every run is recorded (lumika-sim --record), and the replay of the recording must end on
// the store the kill left; a failing run's recording is kept as FILE (default
// lumika-killtest-failure.jsonl), for lumika-sim --replay to play it again.
// The player also opens the shop and watches its adverts and the win screen's, so kills land
// while coins count in and while the offer cools down; a share of the runs end on purpose
// inside a count-up of each kind (a kill, a quit or SIGTERM), and the coins must still add up
// to what the game granted. At the end of the pack (the no-new-levels popup, where nothing is
// committed any more) it starts over on a fresh save folder.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "hosts/replay/Recording.h"
#include "platform/SplitMix.h"
#include "platform/Time.h"
#include "platform/Utf8.h"
#include "state/GameDates.h"
#include "state/SavedKeys.h"
#include "support/BoardInvariants.h"
#include "support/ChildProcess.h"
#include "support/EconomyRules.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kTiles = 12;
constexpr int kSlots = 8;

using Rng = SplitMix;

struct Failure {
    std::string what;
};

// A copy of the store file as it lies on disk, read with a connection of our own. A copy,
// opened to write: a log left by a kill may need its index rebuilt first, which a read-only
// connection cannot do ("attempt to write a readonly database"), and the game's own files
// stay as the kill left them.
SavedState ReadStoreFile(const fs::path& file) {
    SavedState state;
    std::error_code ec;
    if (!fs::exists(file, ec) || fs::file_size(file, ec) == 0) {
        return state;  // never written: a new store
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        const std::string message = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        throw Failure{"cannot open " + file.string() + ": " + message};
    }
    const auto fail = [&](const std::string& what) {
        const std::string message = what + ": " + sqlite3_errmsg(db);
        sqlite3_close(db);
        return Failure{"reading " + file.string() + ": " + message};
    };
    sqlite3_stmt* tables = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'prefs'", -1,
                           &tables, nullptr) != SQLITE_OK) {
        throw fail("the schema");
    }
    const bool hasTable = sqlite3_step(tables) == SQLITE_ROW && sqlite3_column_int(tables, 0) == 1;
    sqlite3_finalize(tables);
    if (!hasTable) {
        sqlite3_close(db);
        return state;  // killed before the new store's table was committed
    }
    sqlite3_stmt* rows = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, type, text_value, int_value FROM prefs", -1, &rows,
                           nullptr) != SQLITE_OK) {
        throw fail("the rows");
    }
    int rc = 0;
    while ((rc = sqlite3_step(rows)) == SQLITE_ROW) {
        Prefs::Row row;
        row.key = reinterpret_cast<const char*>(sqlite3_column_text(rows, 0));
        const int type = sqlite3_column_int(rows, 1);
        if (type == 1 && sqlite3_column_type(rows, 2) == SQLITE_TEXT) {
            row.type = Prefs::ValueType::Text;
            row.text.assign(reinterpret_cast<const char*>(sqlite3_column_text(rows, 2)),
                            static_cast<size_t>(sqlite3_column_bytes(rows, 2)));
        } else if (type == 2 && sqlite3_column_type(rows, 3) == SQLITE_INTEGER) {
            row.type = Prefs::ValueType::Int;
            row.number = sqlite3_column_int(rows, 3);
        } else {
            sqlite3_finalize(rows);
            sqlite3_close(db);
            throw Failure{"the store holds a broken row for \"" + row.key + "\""};
        }
        state.emplace(row.key, row);
    }
    sqlite3_finalize(rows);
    if (rc != SQLITE_DONE) {
        throw fail("a row");
    }
    sqlite3_close(db);
    return state;
}

// One lumika-sim: standard input and output are pipes, standard error goes to a file.
class Sim {
public:
    Sim(const std::string& binary, const std::vector<std::string>& args, const fs::path& errors) {
        int in[2];
        int out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) {
            throw Failure{std::string("pipe: ") + std::strerror(errno)};
        }
        in_ = in[1];
        out_ = out[0];
        const int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        std::string failed;
        if (err < 0) {
            failed = "cannot write " + errors.string() + ": " + std::strerror(errno);
        } else {
            try {
                pid_ = testing::SpawnChild(binary, args, {in[0], out[1], err});
            } catch (const std::runtime_error& e) {
                failed = e.what();
            }
            ::close(err);
        }
        ::close(in[0]);
        ::close(out[1]);
        if (!failed.empty()) {
            ::close(in_);
            ::close(out_);
            throw Failure{failed};
        }
    }
    ~Sim() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            try {
                Wait();
            } catch (const std::runtime_error&) {
            }
        }
        CloseInput();
        if (out_ >= 0) {
            ::close(out_);
        }
    }
    Sim(const Sim&) = delete;
    Sim& operator=(const Sim&) = delete;

    void Send(const std::string& lines) {
        size_t done = 0;
        while (done < lines.size()) {
            const ssize_t n = ::write(in_, lines.data() + done, lines.size() - done);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                throw Failure{"lumika-sim stopped reading its input"};
            }
            done += static_cast<size_t>(n);
        }
    }
    void CloseInput() {
        if (in_ >= 0) {
            ::close(in_);
            in_ = -1;
        }
    }
    // False at the end of its output; an unfinished last line is dropped.
    bool ReadLine(std::string& line) {
        for (;;) {
            const size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return true;
            }
            char chunk[8192];
            const ssize_t n = ::read(out_, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                return false;
            }
            buffer_.append(chunk, static_cast<size_t>(n));
        }
    }
    void Kill() { ::kill(pid_, SIGKILL); }
    void Terminate() { ::kill(pid_, SIGTERM); }
    testing::ChildExit Wait() {
        const testing::ChildExit ended = testing::WaitChild(pid_);
        pid_ = -1;
        return ended;
    }

private:
    pid_t pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    std::string buffer_;
};

// The store and its side files, as the last run left them, into a fresh folder.
void CopyStore(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from)) {
        if (entry.path().filename().string().starts_with("prefs.db")) {
            fs::copy(entry.path(), to / entry.path().filename());
        }
    }
}

std::string Slurp(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

enum class KillKind { BetweenCommands, AfterCommitLine, ByTime, Quit, AtStart, InCountUp };
constexpr const char* kKillNames[] = {"between commands",   "right after a commit line",
                                      "at a random moment", "none (quit)",
                                      "while it starts",    "inside a count-up"};

// The count-ups a run can end inside on purpose, and how it ends there: SIGKILL or a quit
// after a number of frames, SIGKILL or SIGTERM after a number of commit lines of a long
// command.
enum class Aim { Yellow, White, Reward, Shop, Gift, TopUp };
constexpr size_t kAims = 6;
constexpr const char* kAimNames[] = {"yellow continue", "white continue", "reward",
                                     "shop advert",     "gift",           "top-up"};
enum class End { KillAfterFrames, QuitAfterFrames, KillInWait, TermInWait };
constexpr size_t kEnds = 4;
constexpr const char* kEndNames[] = {"SIGKILL", "quit", "SIGKILL in a wait", "SIGTERM"};

struct Options {
    std::string sim = LUMIKA_SIM_BINARY;
    std::string levels;                               // the pack lumika-sim plays; empty: its own
    std::vector<std::string> sets;                    // --set for every lumika-sim
    fs::path dump = "lumika-killtest-failure.jsonl";  // a failing run's recording
    long kills = 200;
    long passes = 0;  // the pack must be played to its end at least this often
    uint64_t seed = 1;
    bool keep = false;
    bool verbose = false;
};

class KillTest {
public:
    KillTest(Options options, fs::path root)
        : options_(std::move(options)), rng_(options_.seed), root_(std::move(root)) {
        fs::create_directories(root_ / "save");
    }
    ~KillTest() {
        if (replay_) {
            ::kill(replay_->pid, SIGKILL);
            testing::WaitChild(replay_->pid);
        }
    }
    KillTest(const KillTest&) = delete;
    KillTest& operator=(const KillTest&) = delete;

    void Run() {
        const auto started = std::chrono::steady_clock::now();
        for (run_ = 0; kills_ < options_.kills; ++run_) {
            if (AtTheEnd(restored_)) {
                StartOver();
            }
            PlayAndKill();
        }
        FinishReplay();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        std::cout << "lumika-killtest: seed " << options_.seed << ", " << kills_ << " kills ("
                  << killsAfterCommit_ << " right after a commit line, " << killsByTime_
                  << " at random moments, " << killsAtStart_ << " while it started, "
                  << killsInFlight_ << " with a command running; " << killsOnBoard_
                  << " on a board being played, " << killsOnWinScreen_ << " on the win screen, "
                  << killsAtEnd_ << " at the end of the pack), " << quits_ << " quits, "
                  << unprintedCommits_ << " restored commits whose line never came, "
                  << recordingsReplayed_ << " recordings replayed to the store left, "
                  << commitsSeen_ << " commits, level " << IntOf(restored_, "LevelNumberSaved")
                  << ", " << levelsWon_ << " levels won, " << passes_
                  << " passes through the pack of " << levelCount_ << " levels";
        if (economy_) {
            const EconomyRules::Counts& c = economy_->counts();
            std::cout << "; " << c.shopAdverts << " shop adverts and " << c.winScreenAdverts
                      << " win-screen adverts rewarded (" << adverts_.doubleReports()
                      << " rewards reported twice, " << adverts_.lateRewards() << " late, "
                      << adverts_.lateDropped() << " late ones dropped for the next advert), "
                      << c.shopPayouts << " shop payouts seen in full, " << c.continues
                      << " levels decided by a continue and " << c.rewards << " by the reward, "
                      << c.topUps << " topped up, " << c.leftAtStart << " left by the next start, "
                      << c.gifts << " welcome-back gifts collected, " << c.devCoins
                      << " presses of the tester's coins, " << c.coolDownsStarted
                      << " cool-downs started and " << c.coolDownsEnded << " ended; "
                      << killsPaying_ << " kills and " << quitsPaying_
                      << " quits or SIGTERMs with coins owed (";
            for (size_t k = 0; k < kPayoutKinds; ++k) {
                std::cout << (k > 0 ? ", " : "") << owingBy_[k] << " "
                          << PayoutName(static_cast<PayoutKind>(k));
                if (static_cast<PayoutKind>(k) == PayoutKind::Continue) {
                    std::cout << " (" << owingContinue_[0] << " yellow, " << owingContinue_[1]
                              << " white)";
                }
            }
            std::cout << "), " << killsCooling_ << " kills during a cool-down; ends aimed inside "
                      << "a count-up, landed inside of tried:";
            for (size_t a = 0; a < kAims; ++a) {
                std::cout << (a > 0 ? "," : "") << " " << kAimNames[a];
                for (size_t e = 0; e < kEnds; ++e) {
                    std::cout << (e > 0 ? " /" : "") << " " << aimLanded_[a][e] << " of "
                              << aimTried_[a][e] << " " << kEndNames[e];
                }
            }
        }
        std::cout << ", " << seconds << " s";
        if (passes_ < options_.passes) {
            std::cout << "\n";
            throw Failure{"the pack was played to its end " + std::to_string(passes_) +
                          " times, not the " + std::to_string(options_.passes) + " asked for"};
        }
        std::cout << ": no faults\n";
    }

    fs::path Root() const { return root_; }

    // The failing run's recording where it is kept, and the line that replays it; nothing
    // when the run recorded nothing.
    void KeepRecording(const fs::path& dump) const {
        const long run = failedRun_.value_or(run_);
        const fs::path recording = RecordingOf(run);
        std::error_code ec;
        if (!fs::exists(recording, ec)) {
            return;
        }
        fs::copy_file(recording, dump, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::cerr << "the recording " << recording.string() << " could not be kept as "
                      << dump.string() << ": " << ec.message() << "\n";
            return;
        }
        std::string line = options_.sim;
        for (const std::string& arg : ReplayArgs(dump)) {
            line += " " + arg;
        }
        std::cerr << "the recording of run " << run << " is kept: " << dump.string()
                  << "\nreplay with: " << line << " --check\n";
    }

private:
    fs::path RecordingOf(long run) const {
        return root_ / ("run" + std::to_string(run) + ".jsonl");
    }
    fs::path Recording() const { return RecordingOf(run_); }

    // Each start a little later on the wall clock, as a player coming back.
    int64_t StartClock() const {
        return ParseIsoLocal("2024-03-01T12:00:00").value() + int64_t{run_} * 7 * kTicksPerMinute +
               away_;
    }

    std::vector<std::string> SimArgs() const {
        std::vector<std::string> args = {
            "--save",         (root_ / "save").string(),
            "--seed",         std::to_string(options_.seed * 1000 + run_),
            "--now",          FormatIsoLocal(StartClock()),
            "--utc-offset",   "+03:00",
            "--ads",          adsMode_,
            "--commit-events"};
        if (!options_.levels.empty()) {
            args.insert(args.end(), {"--levels", options_.levels});
        }
        for (const std::string& set : options_.sets) {
            args.insert(args.end(), {"--set", set});
        }
        if (panel_) {
            args.insert(args.end(), {"--set", "LevelCheat.PanelShown=true"});
        }
        return args;
    }

    // Past the pack's last level: the no-new-levels popup, where play commits nothing.
    bool AtTheEnd(const SavedState& state) const {
        return levelCount_ > 0 && IntOf(state, "LevelNumberSaved") > levelCount_;
    }

    // A new player on a fresh save folder, so the kills keep landing on boards being played.
    void StartOver() {
        ++passes_;
        fs::remove_all(root_ / "save");
        fs::create_directories(root_ / "save");
        restored_.clear();
        if (economy_) {
            economy_->Reset({});
        }
        if (options_.verbose) {
            std::cerr << "run " << run_ << ": the end of the pack; starting over\n";
        }
    }

    static std::string FormatIsoLocal(int64_t ticks) {
        const int64_t seconds = ticks / 10'000'000LL - 62135596800LL;
        const std::time_t t = static_cast<std::time_t>(seconds);
        std::tm parts{};
        gmtime_r(&t, &parts);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
        return text;
    }

    // One run of lumika-sim on the save folder: some play, then the kill (or a quit), then the
    // checks of what the folder holds.
    void PlayAndKill() {
        const fs::path save = root_ / "save";
        const fs::path snapshot = root_ / "snapshot";
        CopyStore(save, snapshot);
        sent_.clear();
        printed_.clear();
        lastPrinted_ = Prefs::DigestText(DigestOf(restored_));
        seen_ = restored_;
        // Most runs answer advert loads by hand (`ads load ok|fail`); some let them load, and
        // of those some have every watched advert report its reward twice or late.
        const uint64_t ads = rng_.Below(100);
        adsMode_ = ads < 65 ? "manual" : ads < 80 ? "auto" : ads < 90 ? "twice" : "late";
        autoAds_ = adsMode_ != "manual";
        // Some runs show the tester's panel, whose coin button the player presses now and then.
        panel_ = rng_.Chance(0.2);
        shopOpen_ = false;
        adverts_.Clear();
        devCoins_ = 0;
        frameTime_ = 0;
        frames_ = 0;
        clockMoves_ = 0;
        aim_.reset();
        auto kind = static_cast<KillKind>(rng_.Chance(0.04) ? 3 : rng_.Below(3));
        if (!restored_.empty() && rng_.Chance(0.3)) {
            kind = KillKind::InCountUp;
        }
        // A run aimed at the gift's count-up comes back after eight days, while gifts are left.
        const bool giftRun = kind == KillKind::InCountUp &&
                             IntOf(restored_, "NumWelcomeBack") < 3 && rng_.Chance(0.3);
        // Now and then the player stays away for days before the next start, long enough for
        // a welcome-back gift when it is three days or more.
        if (giftRun) {
            away_ += 8 * 86400 * kTicksPerSecond;
        } else if (rng_.Chance(0.08)) {
            away_ += rng_.Between(60, 8 * 86400) * kTicksPerSecond;
        }
        if (economy_) {
            economy_->ClockMoved(StartClock() - lastClock_, 0);
        }

        std::vector<std::string> args = SimArgs();
        args.insert(args.end(), {"--record", Recording().string()});
        Sim sim(options_.sim, args, root_ / "stderr.txt");
        sim_ = &sim;
        const long actions = rng_.Between(0, kind == KillKind::InCountUp ? 15 : 40);
        bool running = false;  // a command whose reply has not come
        std::optional<End> end;
        if (kind == KillKind::ByTime && rng_.Chance(0.1)) {
            // Killed while it starts: opening the store must not change it.
            Begin("frame");
            running = true;
            std::this_thread::sleep_for(std::chrono::microseconds(rng_.Between(0, 40000)));
            sim.Kill();
            ++killsAtStart_;
            kind = KillKind::AtStart;
        } else {
            // As on a device, the game has its first frame before any input.
            Command("frame");
            if (levelCount_ == 0) {
                Command("field LevelsDic.LevelsCount");
                levelCount_ = lastReply_.value("value", 0L);
            }
            if (!economy_) {
                Command("field WinScreenLogic.HardLevels");
                difficulties_.hard = lastReply_.at("value").get<std::vector<int32_t>>();
                Command("field WinScreenLogic.SuperHardLevels");
                difficulties_.superHard = lastReply_.at("value").get<std::vector<int32_t>>();
                BoosterPrices prices;
                Command("field LevelVariables.RevealBoosterPriceCost");
                prices.reveal = lastReply_.at("value").get<int32_t>();
                Command("field LevelVariables.RemoveBoosterPriceCost");
                prices.remove = lastReply_.at("value").get<int32_t>();
                WelcomeGifts gifts{};
                for (size_t i = 0; i < gifts.size(); ++i) {
                    Command("field WelcomeBack.PopUp" + std::to_string(i + 1) + "Coins");
                    gifts[i] = lastReply_.at("value").get<int32_t>();
                }
                economy_.emplace(difficulties_, gifts, kTicksPerSecond, prices);
                economy_->Reset(restored_);
            }
            Look();
            // A run that begins after days away may show a welcome-back gift (the tap does
            // nothing when none shows).
            if (giftRun || rng_.Chance(0.5)) {
                Command("tap WelcomeBackCollectButton");
                Look();
            }
            if (giftRun) {
                if (IntOf(seen_, "CoinsOwed") > 0) {
                    aim_ = Aim::Gift;
                }
            } else {
                for (long i = 0; i < actions; ++i) {
                    Act();
                }
                if (kind == KillKind::InCountUp) {
                    aim_ = BeginCountUp();
                }
            }
            if (kind == KillKind::InCountUp && !aim_) {
                kind = KillKind::BetweenCommands;  // no count-up to end inside
            }
        }
        switch (kind) {
            case KillKind::BetweenCommands:
                sim.Kill();
                break;
            case KillKind::AfterCommitLine: {
                // A move's changes reach the disk in the wait's first frame; a continue button
                // and a watched advert pay their coins in steps, a commit each.
                const long commits = rng_.Between(1, WritingMove());
                Begin("wait " + std::to_string(rng_.Between(2, 5)));
                running = true;
                KillAfterCommits(commits, running, false);
                if (running) {
                    ++killsAfterCommit_;
                }
                break;
            }
            case KillKind::ByTime: {
                static constexpr const char* kLong[] = {"wait 5", "wait 12", "frame 240", "pause"};
                if (rng_.Chance(0.7)) {
                    WritingMove();
                }
                Begin(kLong[rng_.Below(4)]);
                running = true;
                std::this_thread::sleep_for(std::chrono::microseconds(rng_.Between(0, 12000)));
                sim.Kill();
                ++killsByTime_;
                break;
            }
            case KillKind::Quit:
                Begin("quit");
                running = true;
                break;
            case KillKind::AtStart:
                break;
            case KillKind::InCountUp:
                end = EndInCountUp(running);
                break;
        }
        // Whatever it printed before it died.
        for (std::string line; sim.ReadLine(line);) {
            Take(line, running);
        }
        // At most the longest command later than the clock known (wait 12), never earlier.
        lastClock_ = Clock() + (running ? 13 * kTicksPerSecond : 0);
        const testing::ChildExit ended = sim.Wait();
        sim_ = nullptr;
        const std::string errors = Slurp(root_ / "stderr.txt");
        const bool quit = kind == KillKind::Quit || end == End::QuitAfterFrames;
        if (quit || end == End::TermInWait) {
            // A quit, or SIGTERM, closes the game as a quit does.
            if (!ended.Exited(quit ? 0 : 143)) {
                throw Failure{std::string("lumika-sim did not ") +
                              (quit ? "quit cleanly" : "close on SIGTERM") + " (" +
                              ended.Describe() + "):\n" + errors};
            }
            ++quits_;
        } else if (ended.signal != SIGKILL) {
            throw Failure{"lumika-sim ended by itself (" + ended.Describe() + "):\n" + errors};
        } else {
            ++kills_;
            killsInFlight_ += running ? 1 : 0;
            // Where the player was when the game died (AtStart is counted on its own).
            if (kind == KillKind::AtStart) {
            } else if (AtTheEnd(seen_)) {
                ++killsAtEnd_;
            } else if (Won()) {
                ++killsOnWinScreen_;
            } else {
                ++killsOnBoard_;
            }
        }
        CheckRestored(kind, running, end);
    }

    // Reads output until `commits` commit lines have come or the command ends, then kills the
    // game (SIGTERM: closes it as a quit).
    void KillAfterCommits(long commits, bool& running, bool terminate) {
        std::string line;
        for (long seen = 0; seen < commits && running && sim_->ReadLine(line);) {
            seen += Take(line, running) ? 1 : 0;
        }
        terminate ? sim_->Terminate() : sim_->Kill();
    }

    // Plays on to a count-up of a kind the state allows and begins it: a continue or the
    // reward on a won level (played to its win first), the top-up of a reward that comes after
    // the continue, or the shop's advert. Nothing when it could not.
    std::optional<Aim> BeginCountUp() {
        if (AtTheEnd(seen_)) {
            return std::nullopt;
        }
        static constexpr Aim kLevelAims[] = {Aim::Yellow, Aim::White, Aim::Reward, Aim::TopUp};
        // The shop is out of reach on the win screen.
        const Aim aim =
            !Won() && rng_.Chance(0.3) ? Aim::Shop : kLevelAims[rng_.Below(std::size(kLevelAims))];
        if (aim == Aim::Shop) {
            return ShopCountUp() ? std::optional<Aim>(aim) : std::nullopt;
        }
        if (!PlayToWin()) {
            return std::nullopt;
        }
        if (IntOf(seen_, "LevelBeingLeft") == IntOf(seen_, "LevelNumberSaved")) {
            // Chosen already: on to the next level's.
            Command("wait 4");
            Look();
            if (!PlayToWin()) {
                return std::nullopt;
            }
        }
        const int32_t level = IntOf(seen_, "LevelNumberSaved");
        if (IntOf(seen_, "LevelBeingLeft") == level) {
            return std::nullopt;
        }
        // The white continue and the reward are offered on hard levels only.
        const bool offered =
            std::find(difficulties_.hard.begin(), difficulties_.hard.end(), level) !=
                difficulties_.hard.end() ||
            std::find(difficulties_.superHard.begin(), difficulties_.superHard.end(), level) !=
                difficulties_.superHard.end();
        const Aim chosen = offered ? aim : Aim::Yellow;
        const auto press = [this](const std::string& button) {
            // The win screen's buttons come in a moment after the win.
            for (int tries = 0; tries < 3; ++tries) {
                Command("tap " + button);
                const bool hit = lastReply_.value("hit", json()) == button;
                Look();
                if (hit) {
                    lastContinue_ = button == "WinTxtContinue" ? Aim::White : Aim::Yellow;
                    return true;
                }
                if (!Unstick()) {
                    Command("wait 1");
                    Look();
                }
            }
            return false;
        };
        const std::string continueButton =
            chosen == Aim::White || (chosen == Aim::TopUp && rng_.Chance(0.5))
                ? "WinTxtContinue"
                : "WinButtonNoReward";
        if (chosen == Aim::Yellow || chosen == Aim::White) {
            return press(continueButton) ? std::optional<Aim>(chosen) : std::nullopt;
        }
        if (!ShowAdvertAt("WinButtonReward")) {
            return std::nullopt;
        }
        if (chosen == Aim::Reward) {
            Command(rng_.Chance(0.5) ? "ads watch once" : "ads watch twice");
            Look();
            return IntOf(seen_, "CoinsOwed") > 0 ? std::optional<Aim>(chosen) : std::nullopt;
        }
        // The reward after the continue: watched with its reward to come, the continue pressed
        // (its buttons take a frame after the advert), and then the reward.
        Command("ads watch late");
        Look();
        Command("frame");
        Look();
        if (!press(continueButton) || !adverts_.Waiting()) {
            return std::nullopt;  // the reward came first, or the continue did not take
        }
        continueOwed_ = IntOf(seen_, "CoinsOwed");
        if (!autoAds_) {
            Command("ads reward");
            Look();
        }
        return chosen;
    }

    // The shop's advert watched to the end, once, twice or with its reward late (the offer's
    // cool-down run out first).
    bool ShopCountUp() {
        if (TextOf(seen_, "Event_rewarded_ad_timer") == "true") {
            const auto end = ParseShopDate(TextOf(seen_, "ShopRewordTimeBlockFinish"));
            if (end && *end > Clock()) {
                Command("clock +" + std::to_string((*end - Clock()) / kTicksPerSecond + 2));
            }
            Command("frame 70");
            Look();
        }
        if (!shopOpen_) {
            Command("tap CoinCounter");
            shopOpen_ = lastReply_.value("hit", json()) == "CoinCounter";
            Look();
        }
        if (!shopOpen_ || !ShowAdvertAt("ShopRewardSquareButton")) {
            return false;
        }
        static constexpr const char* kWatches[] = {"ads watch once", "ads watch twice",
                                                   "ads watch late"};
        const std::string watch = kWatches[rng_.Below(3)];
        Command(watch);
        Look();
        if (watch == "ads watch late") {
            Command(autoAds_ ? "frame 2" : "ads reward");
            Look();
        }
        return IntOf(seen_, "CoinsOwed") > 0;
    }

    // An advert shown from `button`, online and with its load answered or waited for first.
    bool ShowAdvertAt(const std::string& button) {
        Command("net wifi");
        Command(autoAds_ ? "frame 3" : "ads load ok");
        Look();
        Command("tap " + button);
        const bool hit = lastReply_.value("hit", json()) == button;
        Look();
        return hit && adverts_.Showing();
    }

    // The moves of a player who knows the word, until the level is won.
    bool PlayToWin() {
        for (int moves = 0; moves < 40 && !Won() && !AtTheEnd(seen_); ++moves) {
            if (adverts_.Showing()) {
                EndAdvert();
                Look();
                continue;
            }
            const std::string move = GoodMove();
            const uint64_t before = DigestOf(seen_);
            Command(move == "frame" ? "wait 0.5" : move);
            Look();
            if (DigestOf(seen_) == before && !Unstick()) {
                Command("wait 0.5");
                Look();
            }
        }
        return Won();
    }

    // Closes whatever covers the board or the win screen: a problem popup, the shop, the
    // settings, the rate-us question, a welcome-back gift (collected). False when nothing was
    // there.
    bool Unstick() {
        static constexpr const char* kClosers[] = {
            "NoRewardCloseButton", "NoInternetCloseButton",    "ShopCloseButton",
            "SettingsCloseButton", "PopUpRateUsCrossClickBox", "WelcomeBackCollectButton"};
        bool closed = false;
        for (const char* closer : kClosers) {
            Command(std::string("tap ") + closer);
            if (lastReply_.value("hit", json()) == closer) {
                shopOpen_ = shopOpen_ && std::string(closer) != "ShopCloseButton";
                closed = true;
                Look();
            }
        }
        if (closed) {
            Command("wait 0.5");
            Look();
        }
        return closed;
    }

    // Where the count-up begun lies: the frames after the move that began it in which its
    // first step comes and after which its last is still to come, and how many commits it
    // makes until then (the move's own, one a step; the shop's and the top-up's first step
    // comes with the move). Measured on the shipped scene: docs/testing.md.
    struct Window {
        long first;
        long last;
        long commits;
    };
    Window CountUpWindow(Aim aim) const {
        const int32_t level = IntOf(seen_, "LevelNumberSaved");
        const bool hard = std::find(difficulties_.hard.begin(), difficulties_.hard.end(), level) !=
                              difficulties_.hard.end() ||
                          std::find(difficulties_.superHard.begin(), difficulties_.superHard.end(),
                                    level) != difficulties_.superHard.end();
        switch (aim) {
            case Aim::Yellow:
                return hard ? Window{102, 134, 4} : Window{84, 101, 4};
            case Aim::White:
                return {102, 119, 4};
            case Aim::Reward:
                return {90, 149, 6};
            case Aim::Gift:
                return {129, 152, 5};
            case Aim::Shop:
                return {1, 23, 4};
            case Aim::TopUp:
                return {1, 17, 3};
        }
        return {1, 1, 1};
    }

    // Ends the run inside the count-up begun: SIGKILL or a quit after some frames, or SIGKILL
    // or SIGTERM after some of its commit lines; now and then just before its first step.
    End EndInCountUp(bool& running) {
        const auto end = static_cast<End>(rng_.Below(kEnds));
        ++aimTried_[static_cast<size_t>(*aim_)][static_cast<size_t>(end)];
        const Window window = CountUpWindow(*aim_);
        if (end == End::KillAfterFrames || end == End::QuitAfterFrames) {
            const long frames = rng_.Chance(0.15)
                                    ? rng_.Between(1, window.first)
                                    : rng_.Between(std::max(1L, window.first - 2), window.last + 1);
            Command("frame " + std::to_string(frames));
            Look();
            if (end == End::KillAfterFrames) {
                sim_->Kill();
            } else {
                Begin("quit");
                running = true;
            }
            return end;
        }
        // A frame of play now and then commits too, and the game runs on a little until the
        // signal lands.
        Begin(end == End::KillInWait ? "wait 4" : "frame 400");
        running = true;
        KillAfterCommits(rng_.Between(1, window.commits + 1), running, end == End::TermInWait);
        return end;
    }

    // The win screen is up: the level is won and its answer is the word.
    bool Won() const {
        return TextOf(seen_, "IsLevelCompleted") == "true" &&
               TextOf(seen_, "UserFullAnswer") == TextOf(seen_, "RightWord");
    }

    // The next move of the player, then a look at the board.
    void Act() {
        const bool won = Won();
        const uint64_t roll = rng_.Below(100);
        if (adverts_.Showing() && roll < 70) {
            EndAdvert();
        } else if (adverts_.Waiting() && roll < 30) {
            // The reward of an advert watched and closed, reported now.
            Command("ads reward");
        } else if (panel_ && roll < 2) {
            Command("tap DevPlusCoins");
            devCoins_ += lastReply_.value("hit", json()) == "DevPlusCoins" ? 1 : 0;
        } else if (won && roll < 35) {
            const std::string button = rng_.Chance(0.7) ? "WinButtonNoReward" : "WinTxtContinue";
            Command("tap " + button);
            if (lastReply_.value("hit", json()) == button) {
                lastContinue_ = button == "WinTxtContinue" ? Aim::White : Aim::Yellow;
            }
        } else if (won && roll < 50) {
            PressForAdvert("WinButtonReward");
        } else if (won && roll < 70) {
            Command("wait " + std::to_string(rng_.Between(1, 4)));
        } else if (!won && roll < 45) {
            Command(GoodMove());
        } else if (roll < 55) {
            Shop();
        } else if (roll < 59) {
            Command(autoAds_ ? "frame 3" : rng_.Chance(0.8) ? "ads load ok" : "ads load fail");
        } else if (roll < 68) {
            Command("tap LetterElement" + std::to_string(rng_.Between(1, kTiles)));
        } else if (roll < 72) {
            Command("tap ObjAnswerLetter" + std::to_string(rng_.Between(1, kSlots)));
        } else if (roll < 74) {
            // The boosters, once their tutorials unlocked them: free uses, then coins.
            Command(rng_.Chance(0.7) ? "tap ButtonReveal" : "tap ButtonRemove");
        } else if (roll < 77) {
            // The keyboard: a letter of the word or any other, or a key that stands for a tap.
            static constexpr const char* kKeys[] = {"backspace", "enter", "escape", "К", "О",
                                                    "Т",         "А",     "Е",      "Р"};
            Command(std::string("key ") + kKeys[rng_.Below(std::size(kKeys))]);
        } else if (roll < 79) {
            Settings();
        } else if (roll < 82) {
            Command("frame " + std::to_string(rng_.Between(1, 20)));
        } else if (roll < 86) {
            Command("wait 0." + std::to_string(rng_.Between(1, 9)));
        } else if (roll < 89) {
            Command(rng_.Chance(0.5) ? "pause" : "resume");
        } else if (roll < 91) {
            Command(rng_.Chance(0.5) ? "focus false" : "focus true");
        } else if (roll < 95) {
            static constexpr const char* kNets[] = {"net none", "net mobile", "net wifi"};
            Command(kNets[rng_.Below(3)]);
        } else {
            ClockJump();
        }
        Look();
    }

    // The settings and the rate-us question: half the time an answer (the question holds the
    // board on level 20 until there is one), else a settings button; what is not shown fails
    // to tap and changes nothing.
    void Settings() {
        static constexpr const char* kAnswers[] = {
            "RateUsYesButton", "RateUsNoButton", "RateUsWriteUsButton", "PopUpRateUsCrossClickBox"};
        static constexpr const char* kSettings[] = {
            "SettingsIcon",    "SoundToggle",      "SupportBtnSetting", "RateUsBtnSetting",
            "ShareBtnSetting", "PolicyBtnSetting", "TermsBtnSetting",   "SettingsCloseButton"};
        Command(std::string("tap ") + (rng_.Chance(0.5)
                                           ? kAnswers[rng_.Below(std::size(kAnswers))]
                                           : kSettings[rng_.Below(std::size(kSettings))]));
    }

    // The shop: opened from the coin counter, its offer pressed, closed, a popup closed.
    void Shop() {
        if (!shopOpen_) {
            Command("tap CoinCounter");
            shopOpen_ = lastReply_.value("hit", json()) == "CoinCounter";
            return;
        }
        const uint64_t roll = rng_.Below(10);
        if (roll < 6) {
            PressForAdvert("ShopRewardSquareButton");
        } else if (roll < 8) {
            Command("tap ShopCloseButton");
            shopOpen_ = lastReply_.value("hit", json()) != "ShopCloseButton";
        } else {
            Command(rng_.Chance(0.5) ? "tap NoInternetCloseButton" : "tap NoRewardCloseButton");
        }
    }

    // A button that shows an advert (when one is loaded and the device is online), with a
    // load answered first when the run answers them by hand.
    void PressForAdvert(const std::string& button) {
        if (!autoAds_ && rng_.Chance(0.7)) {
            Command("ads load ok");
            Look();
        }
        Command("tap " + button);
    }

    // The advert on screen watched to the end (as the run's service reports it, or once,
    // twice or with the reward after the close), closed early or failing to show.
    void EndAdvert() {
        const uint64_t roll = rng_.Below(100);
        Command(roll < 30   ? "ads watch"
                : roll < 40 ? "ads watch once"
                : roll < 50 ? "ads watch twice"
                : roll < 62 ? "ads watch late"
                : roll < 85 ? "ads close"
                            : "ads fail-show");
    }

    // Now and then the clock to a few seconds past the end of the running cool-down, or on by
    // up to eight days (so the next run may find the player away long enough for a gift), else
    // on by up to 20 minutes.
    void ClockJump() {
        const auto end = ParseShopDate(TextOf(seen_, "ShopRewordTimeBlockFinish"));
        const bool cooling = TextOf(seen_, "Event_rewarded_ad_timer") == "true";
        int64_t ticks = rng_.Between(1, 1200) * kTicksPerSecond;
        if (rng_.Chance(0.15)) {
            ticks = rng_.Between(60, 8 * 86400) * kTicksPerSecond;
        } else if (cooling && end && *end > Clock() && rng_.Chance(0.6)) {
            ticks = *end - Clock() + rng_.Between(-3000, 3000) * (kTicksPerSecond / 1000);
        }
        ticks = std::max<int64_t>(ticks, 1);
        char text[64];
        std::snprintf(text, sizeof text, "clock +%lld.%07lld",
                      static_cast<long long>(ticks / kTicksPerSecond),
                      static_cast<long long>(ticks % kTicksPerSecond));
        Command(text);
    }

    // A move that changes the board or pays: a continue button or the reward's advert on the
    // win screen, else a good move or now and then the shop's advert. Returns how many commits
    // the frames after it make at most before the payout is in: the move's own and one a step.
    long WritingMove() {
        const bool won = Won();
        if (won && rng_.Chance(0.6)) {
            Command(rng_.Chance(0.7) ? "tap WinButtonNoReward" : "tap WinTxtContinue");
            Look();
            return 5;
        }
        if (!won && (TextOf(seen_, "Event_rewarded_ad_timer") == "true" || rng_.Chance(0.6))) {
            Command(GoodMove());
            Look();
            return 1;
        }
        if (!won && !shopOpen_) {
            Shop();
            Look();
        }
        PressForAdvert(won ? "WinButtonReward" : "ShopRewardSquareButton");
        Look();
        Command("ads watch");
        const bool watched = lastReply_.value("ok", false);
        Look();
        return !watched ? 1 : won ? 8 : 5;
    }

    // On level 4 and 9 a new player first meets the booster's tutorial, whose overlay covers the
    // board until the button it points at is tapped. (The other two tutorials point where a
    // good move taps anyway: the first tile of level 1, and the wrong letter just placed.)
    std::string BoosterTutorialMove() const {
        const int32_t level = IntOf(seen_, "LevelNumberSaved");
        if (level == 4 && TextOf(seen_, "IsTutorRevealCompleted") == "false") {
            return "tap TutorButtonRevealClickBox";
        }
        if (level == 9 && TextOf(seen_, "IsTutorRemoveBoosterCompleted") == "false") {
            return "tap TutorButtonRemoveClickBox";
        }
        return "";
    }

    // Takes back a wrong letter, or places the next right one.
    std::string GoodMove() {
        if (std::string tutorial = BoosterTutorialMove(); !tutorial.empty()) {
            return tutorial;
        }
        const std::vector<std::string> word = SplitLetters(TextOf(seen_, "RightWord"));
        size_t filled = 0;
        bool wrong = false;
        for (int k = 1; k <= kSlots; ++k) {
            const std::string letter = TextOf(seen_, keys::AnswerLetter(k).name);
            if (!letter.empty()) {
                wrong = wrong || filled >= word.size() || letter != word[filled];
                filled = static_cast<size_t>(k);
            }
        }
        if (wrong) {
            return "tap ObjAnswerLetter" + std::to_string(filled);
        }
        for (int n = 1; n <= kTiles && filled < word.size(); ++n) {
            if (TextOf(seen_, keys::OptionState(n).name) == "active" &&
                TextOf(seen_, keys::OptionLetter(n).name) == word[filled]) {
                return "tap LetterElement" + std::to_string(n);
            }
        }
        return "frame";
    }

    // Sends one command without waiting for its reply.
    void Begin(const std::string& line) {
        adverts_.ExpectLate(line == "ads watch late" ||
                            (line == "ads watch" && adsMode_ == "late"));
        sim_->Send(line + "\n");
        sent_.push_back(line);
    }

    // Sends one command and reads up to its reply.
    void Command(const std::string& line) {
        Begin(line);
        bool running = true;
        std::string reply;
        while (running) {
            if (!sim_->ReadLine(reply)) {
                throw Failure{"lumika-sim ended during \"" + line + "\":\n" +
                              Slurp(root_ / "stderr.txt")};
            }
            Take(reply, running);
        }
        if (lastReply_.value("ok", false)) {
            Track(line);
        }
    }

    // What a command did to the clock and the adverts, as the economy rules need to know.
    void Track(const std::string& line) {
        const auto number = [&line](size_t from) { return std::stod(line.substr(from)); };
        if (line.starts_with("frame")) {
            for (long n = line.size() > 5 ? std::stol(line.substr(6)) : 1; n > 0; --n) {
                frameTime_ += 1.0 / 60;
                ++frames_;
            }
        } else if (line.starts_with("wait ")) {
            // As the driver counts: frames until the time has passed.
            for (const double until = frameTime_ + number(5) - 1e-9; frameTime_ < until;) {
                frameTime_ += 1.0 / 60;
                ++frames_;
            }
        } else if (line.starts_with("clock +")) {
            const int64_t ticks = std::llround(number(7) * kTicksPerSecond);
            clockMoves_ += ticks;
            economy_->ClockMoved(ticks, frameTime_);
        }
    }

    // The local wall clock of the running game, as its options and commands set it.
    int64_t Clock() const {
        return StartClock() + clockMoves_ + (frames_ * kTicksPerSecond + 30) / 60;
    }

    // One output line: a commit event is remembered, a reply ends the running command.
    // True for a commit event.
    bool Take(const std::string& line, bool& running) {
        const json parsed = json::parse(line, nullptr, false);
        if (!parsed.is_object()) {
            throw Failure{"lumika-sim printed a line that is not JSON: " + line};
        }
        if (parsed.value("event", "") == "commit") {
            printed_.push_back(parsed.at("digest").get<std::string>());
            lastPrinted_ = printed_.back();
            ++commitsSeen_;
            return true;
        }
        if (parsed.value("event", "") == "ad") {
            adverts_.Event(parsed.value("step", ""));
        }
        if (!parsed.contains("event")) {
            running = false;
            lastReply_ = parsed;
        }
        return false;
    }

    // Reads the board through the protocol, checks it and remembers it as the latest state.
    void Look() {
        const std::vector<std::string>& keys = BoardKeyNames();
        std::string lines;
        for (const std::string& key : keys) {
            lines += "prefs get " + key + "\n";
        }
        sim_->Send(lines);
        SavedState state;
        for (const std::string& key : keys) {
            sent_.push_back("prefs get " + key);
            bool running = true;
            std::string line;
            while (running) {
                if (!sim_->ReadLine(line)) {
                    throw Failure{"lumika-sim ended while the board was read:\n" +
                                  Slurp(root_ / "stderr.txt")};
                }
                Take(line, running);
            }
            const std::string type = lastReply_.value("type", "");
            if (type == "text") {
                state.emplace(key, Prefs::Row{key, Prefs::ValueType::Text,
                                              lastReply_.at("value").get<std::string>(), 0});
            } else if (type == "int") {
                state.emplace(key, Prefs::Row{key, Prefs::ValueType::Int, "",
                                              lastReply_.at("value").get<int32_t>()});
            }
        }
        Expect(state, "the live board after \"" + LastAction() + "\"");
        adverts_.Seen(state);
        if (economy_) {
            const Sighting sighting{Clock(), frameTime_, adverts_.Take(),
                                    static_cast<int>(std::exchange(devCoins_, 0))};
            Report(economy_->Observe(state, sighting),
                   "the live store after \"" + LastAction() + "\"", state);
        }
        seen_ = std::move(state);
    }

    // The problems found in `state`, as a failure.
    void Report(const std::vector<std::string>& problems, const std::string& what,
                const SavedState& state) const {
        if (problems.empty()) {
            return;
        }
        std::string text = what + " is wrong:";
        for (const std::string& problem : problems) {
            text += "\n  " + problem;
        }
        const auto offer = [](const SavedState& s) {
            return ", owed " + std::to_string(IntOf(s, "CoinsOwed")) + ", leaving level " +
                   std::to_string(IntOf(s, "LevelBeingLeft")) + ", adverts watched " +
                   std::to_string(IntOf(s, "ad_rewarded_viewed")) + " (the last for \"" +
                   TextOf(s, "ad_rewarded_viewed_placement") + "\"), cooling down " +
                   TextOf(s, "Event_rewarded_ad_timer") + " to \"" +
                   TextOf(s, "ShopRewordTimeBlockFinish") + "\"";
        };
        text += "\nbefore: " + DescribeBoard(seen_) + offer(seen_) +
                "\nnow:    " + DescribeBoard(state) + offer(state) + "\nthe commands of run " +
                std::to_string(run_) + ":";
        for (const std::string& sent : sent_) {
            if (!sent.starts_with("prefs get")) {
                text += " " + sent + ";";
            }
        }
        throw Failure{text};
    }

    // A state that follows the latest: a proper board, and proper progress.
    void Expect(const SavedState& state, const std::string& what) {
        std::vector<std::string> problems = BoardProblems(state);
        for (const std::string& problem : ProgressProblems(seen_, state)) {
            problems.push_back(problem);
        }
        if (IntOf(state, "LevelNumberSaved") > IntOf(seen_, "LevelNumberSaved") && !seen_.empty()) {
            ++levelsWon_;
        }
        Report(problems, what, state);
    }

    std::string LastAction() const {
        for (auto it = sent_.rbegin(); it != sent_.rend(); ++it) {
            if (!it->starts_with("prefs get")) {
                return *it;
            }
        }
        return "start-up";
    }

    void CheckRestored(KillKind kind, bool running, std::optional<End> end) {
        const fs::path save = root_ / "save";
        for (const auto& entry : fs::directory_iterator(save)) {
            if (entry.path().filename().string().find("damaged") != std::string::npos) {
                throw Failure{"the store was found damaged and set aside: " +
                              entry.path().string()};
            }
        }
        CopyStore(save, root_ / "read");
        const SavedState state = ReadStoreFile(root_ / "read" / "prefs.db");
        const std::string digest = Prefs::DigestText(DigestOf(state));
        const std::string where =
            "run " + std::to_string(run_) + " (kill " + kKillNames[static_cast<int>(kind)] +
            (aim_ && end ? std::string(", the ") + kAimNames[static_cast<size_t>(*aim_)] +
                               " ended by " + kEndNames[static_cast<size_t>(*end)]
                         : std::string()) +
            ", during \"" + (running ? sent_.back() : "nothing") + "\")";
        if (digest != lastPrinted_) {
            // Only a commit whose line the kill cut off may come back instead: the next one of
            // the same run, which a replay of the same commands from the same store shows.
            const std::vector<std::string> replay = Replay();
            const size_t known = printed_.size();
            for (size_t i = 0; i < known; ++i) {
                if (i >= replay.size() || replay[i] != printed_[i]) {
                    throw Failure{where + ": the replay differs from the killed run at commit " +
                                  std::to_string(i + 1)};
                }
            }
            if (known >= replay.size() || replay[known] != digest) {
                throw Failure{where + ": the store holds " + digest +
                              ", which no commit of the killed run left (the last printed was " +
                              lastPrinted_ + ")"};
            }
            ++unprintedCommits_;
        }
        CheckRecording(digest, where);
        if (options_.verbose) {
            std::cerr << where << ": " << sent_.size() << " commands, " << printed_.size()
                      << " commits, restored " << digest << ": " << DescribeBoard(state) << "\n";
        }
        // What the player saw last may be ahead of the disk only by what was never committed;
        // the restored state must follow from the last state that was.
        Expect(BoardPart(state), where + ": the restored store");
        if (economy_) {
            const EconomyRules::Counts before = economy_->counts();
            // What reached the game after the last look: rewards read on the way out, and a
            // late one due in the frames the kill cut, whose line may never have come.
            std::vector<AdvertFor> since = adverts_.Take();
            if (autoAds_ && adverts_.Waiting()) {
                since.push_back(*adverts_.Waiting());
            }
            Report(economy_->Restart(state, since, static_cast<int>(devCoins_)),
                   where + ": the restored store", BoardPart(state));
            const EconomyRules::Counts& after = economy_->counts();
            const bool killed =
                kind != KillKind::Quit && end != End::QuitAfterFrames && end != End::TermInWait;
            (killed ? killsPaying_ : quitsPaying_) += after.restoredOwing - before.restoredOwing;
            for (size_t k = 0; k < kPayoutKinds; ++k) {
                owingBy_[k] += after.restoredOwingBy[k] - before.restoredOwingBy[k];
            }
            const size_t continues = static_cast<size_t>(PayoutKind::Continue);
            if (after.restoredOwingBy[continues] > before.restoredOwingBy[continues]) {
                ++owingContinue_[lastContinue_ == Aim::White ? 1 : 0];
            }
            if (killed) {
                killsCooling_ += after.restoredCooling - before.restoredCooling;
            }
            // Inside the top-up, the continue's coins (whose count-up begins later) are owed
            // too.
            const int32_t besides = aim_ == Aim::TopUp ? continueOwed_ : 0;
            if (aim_ && end && IntOf(state, "CoinsOwed") > besides) {
                ++aimLanded_[static_cast<size_t>(*aim_)][static_cast<size_t>(*end)];
            }
        }
        restored_ = state;
        seen_ = BoardPart(state);
    }

    // The recording of the run played back must end on the store the run left: for a kill
    // between a commit and its line the recording may lack the commit too, and end on the
    // last commit printed. The replay runs while the next run plays, and is checked before
    // the one after it starts.
    void CheckRecording(const std::string& stored, const std::string& where) {
        FinishReplay();
        if (Slurp(Recording()).find('\n') == std::string::npos) {
            // Killed before the store opened: nothing was recorded, and nothing may have
            // changed.
            if (stored != Prefs::DigestText(DigestOf(restored_))) {
                throw Failure{where + ": the store changed to " + stored +
                              " before the recording began"};
            }
            fs::remove(Recording());
            return;
        }
        PendingReplay replay{-1, run_, stored, lastPrinted_, where};
        const fs::path output = ReplayOutput(run_);
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (out < 0) {
            throw Failure{"cannot write " + output.string() + ": " + std::strerror(errno)};
        }
        try {
            replay.pid = testing::SpawnChild(options_.sim, ReplayArgs(Recording()), {-1, out, out});
        } catch (const std::runtime_error& e) {
            ::close(out);
            throw Failure{e.what()};
        }
        ::close(out);
        replay_ = std::move(replay);
    }

    // A replay of a recording, started, and what its end must be.
    struct PendingReplay {
        pid_t pid;
        long run;
        std::string stored;       // the store the kill left
        std::string lastPrinted;  // the run's last commit line
        std::string where;
    };

    fs::path ReplayOutput(long run) const {
        return root_ / ("replay" + std::to_string(run) + ".txt");
    }

    // Waits for the replay running, if any, and checks where it ended.
    void FinishReplay() {
        if (!replay_) {
            return;
        }
        const PendingReplay replay = *replay_;
        replay_.reset();
        const testing::ChildExit ended = testing::WaitChild(replay.pid);
        // A failure from here on is that run's, and keeps its recording.
        failedRun_ = replay.run;
        const std::string output = Slurp(ReplayOutput(replay.run));
        const json parsed = json::parse(output.substr(0, output.find('\n')), nullptr, false);
        if (!ended.Exited(0) || !parsed.is_object() ||
            !parsed.value("digest", json()).is_string()) {
            throw Failure{replay.where + ": the replay of its recording failed (" +
                          ended.Describe() + "):\n" + output};
        }
        if (const json divergence = parsed.value("divergence", json()); divergence.is_string()) {
            throw Failure{replay.where + ": the replay of its recording went another way: " +
                          divergence.get<std::string>()};
        }
        const std::string digest = parsed.at("digest").get<std::string>();
        const bool cutCommit = replay.stored != replay.lastPrinted && digest == replay.lastPrinted;
        if (digest != replay.stored && !cutCommit) {
            throw Failure{replay.where + ": the replay of its recording ends on " + digest +
                          ", the store holds " + replay.stored + " (the last commit printed was " +
                          replay.lastPrinted + ")"};
        }
        failedRun_.reset();
        ++recordingsReplayed_;
        fs::remove(RecordingOf(replay.run));  // checked and passed
        fs::remove(ReplayOutput(replay.run));
    }

    // What plays a recording back: the same binary, and the same pack.
    std::vector<std::string> ReplayArgs(const fs::path& recording) const {
        std::vector<std::string> args = {"--replay", recording.string()};
        if (!options_.levels.empty()) {
            args.insert(args.end(), {"--levels", options_.levels});
        }
        return args;
    }

    // The digests a run of the same commands from the same starting store commits, up to the
    // reply of the last command the killed run was sent.
    std::vector<std::string> Replay() {
        const fs::path replaySave = root_ / "replay";
        CopyStore(root_ / "snapshot", replaySave);
        std::vector<std::string> args = SimArgs();
        args[1] = replaySave.string();
        std::string input;
        for (const std::string& line : sent_) {
            input += line + "\n";
        }
        testing::ChildRun run;
        try {
            run = testing::RunChild(options_.sim, args, input);
        } catch (const std::runtime_error& e) {
            throw Failure{e.what()};
        }
        std::ofstream(root_ / "replay-stderr.txt") << run.err;  // kept with the folders
        // An unfinished last line is dropped, as a live run's reader drops it.
        run.out.erase(run.out.rfind('\n') + 1);
        std::vector<std::string> digests;
        size_t replies = 0;
        for (const std::string& line : testing::Lines(run.out)) {
            const json parsed = json::parse(line, nullptr, false);
            if (replies < sent_.size() && parsed.value("event", "") == "commit") {
                digests.push_back(parsed.at("digest").get<std::string>());
            } else if (parsed.is_object() && !parsed.contains("event")) {
                ++replies;
            }
        }
        return digests;
    }

    Options options_;
    Rng rng_;
    fs::path root_;
    Sim* sim_ = nullptr;
    long run_ = 0;
    long kills_ = 0;
    long killsAfterCommit_ = 0;
    long killsByTime_ = 0;
    long killsAtStart_ = 0;
    long killsInFlight_ = 0;
    long quits_ = 0;
    long unprintedCommits_ = 0;
    long recordingsReplayed_ = 0;
    std::optional<PendingReplay> replay_;  // the last run's, while the next plays
    std::optional<long> failedRun_;        // a run before the current one that failed
    long commitsSeen_ = 0;
    long levelsWon_ = 0;
    long killsOnBoard_ = 0;
    long killsOnWinScreen_ = 0;
    long killsAtEnd_ = 0;
    long killsPaying_ = 0;
    long quitsPaying_ = 0;
    std::array<long, kPayoutKinds> owingBy_{};
    std::array<long, 2> owingContinue_{};  // … of them the continue's: yellow, white
    long killsCooling_ = 0;
    // Ends aimed inside a count-up, by its kind and how the run ended: tried, and landed with
    // coins owed.
    std::array<std::array<long, kEnds>, kAims> aimTried_{};
    std::array<std::array<long, kEnds>, kAims> aimLanded_{};
    std::optional<Aim> aim_;          // this run's
    int32_t continueOwed_ = 0;        // owed for the continue before a top-up
    Aim lastContinue_ = Aim::Yellow;  // the continue button last pressed
    long levelCount_ = 0;             // the pack's, asked once
    long passes_ = 0;                 // times the end of the pack was reached and play started over
    std::vector<std::string> sent_;
    std::vector<std::string> printed_;
    std::string lastPrinted_;
    json lastReply_;
    SavedState restored_;  // the whole store after the last restart
    SavedState seen_;      // the latest board state, restored or seen live
    std::optional<EconomyRules> economy_;
    LevelDifficulties difficulties_;
    AdvertRewards adverts_;
    std::string adsMode_ = "manual";  // this run's --ads
    bool autoAds_ = false;            // this run's adverts load by themselves
    bool panel_ = false;              // this run shows the tester's panel
    long devCoins_ = 0;               // presses of its coin button since the last look
    bool shopOpen_ = false;           // the shop was opened and not closed since
    double frameTime_ = 0;            // this run's, counted as the driver counts it
    long frames_ = 0;
    int64_t clockMoves_ = 0;  // this run's `clock +S`, in ticks
    int64_t lastClock_ = 0;   // the latest the last run's clock can have been
    int64_t away_ = 0;        // the days away between runs so far, in ticks
};

int Usage(const std::string& problem) {
    std::cerr
        << "lumika-killtest: " << problem << "\n"
        << "usage: lumika-killtest [--sim PATH] [--levels FILE] [--set Component.field=JSON]... "
           "[--kills N] [--seed S] [--passes N] [--dump FILE] [--keep] [--verbose]\n";
    return 2;
}

int Main(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--keep" || flag == "--verbose") {
            (flag == "--keep" ? options.keep : options.verbose) = true;
            continue;
        }
        if (i + 1 >= argc) {
            return Usage(flag + " needs a value");
        }
        const std::string value = argv[++i];
        char* end = nullptr;
        const unsigned long long number = std::strtoull(value.c_str(), &end, 10);
        const bool whole = !value.empty() && *end == '\0';
        if (flag == "--sim") {
            options.sim = value;
        } else if (flag == "--levels") {
            options.levels = value;
        } else if (flag == "--dump") {
            options.dump = value;
        } else if (flag == "--set") {
            options.sets.push_back(value);
        } else if (flag == "--passes" && whole) {
            options.passes = static_cast<long>(number);
        } else if (flag == "--kills" && whole) {
            options.kills = static_cast<long>(number);
        } else if (flag == "--seed" && whole) {
            options.seed = number;
        } else {
            return Usage("bad option " + flag + " " + value);
        }
    }
    ::signal(SIGPIPE, SIG_IGN);  // a child that dies must not take the test with it
    const fs::path root =
        fs::temp_directory_path() / ("lumika-killtest-" + std::to_string(::getpid()));
    fs::remove_all(root);
    std::optional<KillTest> test;
    try {
        test.emplace(options, root);
        test->Run();
    } catch (const Failure& failure) {
        std::cerr << "lumika-killtest: seed " << options.seed << ": " << failure.what
                  << "\nthe folders are kept: " << root.string() << "\n"
                  << "repeat with: lumika-killtest --sim " << options.sim
                  << (options.levels.empty() ? "" : " --levels " + options.levels);
        for (const std::string& set : options.sets) {
            std::cerr << " --set '" << set << "'";
        }
        std::cerr << " --seed " << options.seed << " --kills " << options.kills << "\n";
        if (test) {
            test->KeepRecording(fs::absolute(options.dump));
        }
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "lumika-killtest: " << e.what() << "\n";
        return 1;
    }
    if (!options.keep) {
        fs::remove_all(root);
    }
    return 0;
}

}  // namespace
}  // namespace lumika

int main(int argc, char** argv) {
    return lumika::Main(argc, argv);
}
