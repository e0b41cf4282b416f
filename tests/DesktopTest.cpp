// The real desktop game lumika as a child process, beyond what its screenshots show.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include <SDL_image.h>

#include "hosts/desktop/AdvertStandIn.h"
#include "hosts/desktop/SdlLinkToast.h"
#include "hosts/desktop/ShareStandIn.h"
#include "platform/Prefs.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace lumika {
namespace {

namespace fs = std::filesystem;

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(root_ / "script.txt") << "frame 2\nfield LevelVariables.RandomLetters\n";
    }

    // The filler letters level 1 deals on a fresh save of its own, with the extra options.
    std::string FillerLetters(bool desktop, const std::string& options) {
        const fs::path save = root_ / ("save" + std::to_string(runs_));
        const fs::path out = root_ / ("out" + std::to_string(runs_++) + ".txt");
        const fs::path script = root_ / "script.txt";
        const std::string command =
            desktop ? std::string(LUMIKA_DESKTOP_BINARY) + " --save " + save.string() +
                          " --size 645x1398 --events --script " + script.string() +
                          " --screenshot " + (root_ / "shot.png").string() + options
                    : std::string(LUMIKA_SIM_BINARY) + " --save " + save.string() + options +
                          " < " + script.string();
        EXPECT_EQ(std::system((command + " > " + out.string() + " 2>/dev/null").c_str()), 0);
        std::ifstream in(out);
        std::string line;
        std::string letters;
        while (std::getline(in, line)) {
            const auto reply = nlohmann::json::parse(line, nullptr, false);
            if (reply.is_object() && reply.contains("value")) {
                letters = reply["value"].get<std::string>();
            }
        }
        EXPECT_FALSE(letters.empty()) << command;
        return letters;
    }

    testing::TempFolder folder_{"lumika-desktop"};
    const std::filesystem::path root_ = folder_.path();
    int runs_ = 0;
};

// Every install of the desktop game deals its own boards (and makes its own custom user id);
// a given --seed, and the headless game's fixed default, repeat a run.
// A screenshot run says what it wrote; the script's replies and events come with --events.
TEST_F(DesktopTest, ScreenshotRunSaysWhatItWroteAndPrintsEventsOnlyWhenAsked) {
    const fs::path shot = root_ / "quiet.png";
    const std::vector<std::string> args = {"--save",       (root_ / "quiet").string(),
                                           "--script",     (root_ / "script.txt").string(),
                                           "--screenshot", shot.string()};
    const testing::ChildRun quiet = testing::RunChild(LUMIKA_DESKTOP_BINARY, args, {}, 120);
    ASSERT_TRUE(quiet.Exited(0)) << quiet.Describe() << "\n" << quiet.err;
    EXPECT_EQ(quiet.out, "wrote " + shot.string() + "\n");
    EXPECT_TRUE(fs::exists(shot));

    std::vector<std::string> loud = args;
    loud.push_back("--events");
    const testing::ChildRun events = testing::RunChild(LUMIKA_DESKTOP_BINARY, loud, {}, 120);
    ASSERT_TRUE(events.Exited(0)) << events.Describe() << "\n" << events.err;
    const std::vector<std::string> lines = testing::Lines(events.out);
    ASSERT_GT(lines.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(lines.back()),
              (nlohmann::json{{"event", "screenshot"}, {"file", shot.string()}}));
}

TEST_F(DesktopTest, BoardsDifferPerPlayUnlessASeedIsGiven) {
    struct Case {
        const char* name;
        bool desktop;
        const char* options;
        bool same;
    };
    const Case cases[] = {
        {"desktop without --seed", true, "", false},
        {"desktop with --seed 5", true, " --seed 5", true},
        {"headless without --seed", false, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string first = FillerLetters(c.desktop, c.options);
        const std::string second = FillerLetters(c.desktop, c.options);
        EXPECT_EQ(first == second, c.same) << first << " / " << second;
    }
}

struct ScriptCase {
    const char* label;
    const char* script;  // null: the script is a folder
    std::string named;   // what standard error must mention besides the script's path
};

// A script stops at its first failing command, with status 2 and the line; the game is closed
// as on quit, so the store keeps what the earlier lines did, and no screenshot is written. A
// script that cannot be read stops the game before it starts.
TEST_F(DesktopTest, ScriptThatFailsOrCannotBeReadStopsWithStatus2) {
    const ScriptCase cases[] = {
        {"a failing command",
         "prefs set Marker text here\n# a comment\ntap NoSuchObject\nframe 2\n",
         ":3: \"tap NoSuchObject\" failed: no object named NoSuchObject"},
        {"a number out of its range", "prefs set Marker text here\nframe 99999999999\n",
         ":2: \"frame 99999999999\" failed: usage: frame [N]"},
        {"a folder", nullptr, ": cannot be read: it is a folder"},
    };
    for (const ScriptCase& c : cases) {
        SCOPED_TRACE(c.label);
        const fs::path save = root_ / ("save" + std::to_string(runs_++));
        const fs::path script = root_ / "bad-script";
        fs::remove_all(script);
        if (c.script != nullptr) {
            std::ofstream(script) << c.script;
        } else {
            fs::create_directories(script);
        }
        const fs::path shot = root_ / "bad.png";
        const testing::ChildRun run =
            testing::RunChild(LUMIKA_DESKTOP_BINARY,
                              {"--save", save.string(), "--events", "--script", script.string(),
                               "--screenshot", shot.string()},
                              {}, 120);
        EXPECT_TRUE(run.Exited(2)) << run.Describe() << "\n" << run.err;
        EXPECT_NE(run.err.find("--script " + script.string() + c.named), std::string::npos)
            << run.err;
        EXPECT_FALSE(fs::exists(shot));
        if (c.script != nullptr) {
            EXPECT_EQ(Prefs::Open(save / "prefs.db")->GetString("Marker"), "here");
        } else {
            EXPECT_FALSE(fs::exists(save / "prefs.db"));
        }
    }
}

// One command of a scripted run: its reply and the events printed before it.
struct Answered {
    nlohmann::json reply;
    std::vector<nlohmann::json> events;
    // The steps of the advert events among them.
    std::vector<std::string> AdSteps() const {
        std::vector<std::string> steps;
        for (const auto& e : events) {
            if (e.value("event", "") == "ad") {
                steps.push_back(e.value("step", ""));
            }
        }
        return steps;
    }
};

// Runs the desktop game off-screen on a fresh save with `script` and the extra options;
// answers in the script's order (start-up's events go with the first).
std::vector<Answered> RunDesktop(const fs::path& root, const std::string& script,
                                 const std::vector<std::string>& extra = {},
                                 std::string* err = nullptr) {
    static int runs = 0;
    const fs::path scriptFile = root / ("run" + std::to_string(runs) + ".txt");
    std::ofstream(scriptFile) << script;
    std::vector<std::string> args{"--save",
                                  (root / ("run-save" + std::to_string(runs++))).string(),
                                  "--events",
                                  "--script",
                                  scriptFile.string(),
                                  "--screenshot",
                                  (root / "run.png").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const testing::ChildRun run = testing::RunChild(LUMIKA_DESKTOP_BINARY, args, {}, 120);
    EXPECT_TRUE(run.Exited(0)) << run.Describe() << "\n" << run.err;
    if (err != nullptr) {
        *err = run.err;
    }
    std::vector<Answered> answers(1);
    for (const std::string& line : testing::Lines(run.out)) {
        auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.contains("event")) {
            answers.back().events.push_back(std::move(json));
        } else {
            answers.back().reply = std::move(json);
            answers.emplace_back();
        }
    }
    answers.pop_back();
    return answers;
}

// A script's tap on the middle of one of the share dialog's boxes.
std::string TapOn(const ShareStandIn::Box& box) {
    return "tapat " + std::to_string(box.x + box.w / 2) + " " +
           std::to_string(2796 - (box.y + box.h / 2)) + "\n";
}

std::string TapCloseControl() {
    const Vec2 close = AdvertStandIn::kCloseCentre;
    return "tapat " + std::to_string(close.x) + " " + std::to_string(close.y) + "\n";
}

// The advert stand-in's close control pays the shop's reward once the countdown has run out,
// and nothing before; while the card is up a tap on the game reaches only the card.
TEST_F(DesktopTest, AdvertCardRewardsOnlyAWatchedAdvert) {
    struct Case {
        const char* label;
        const char* watch;  // what runs with the card up, before the close control
        std::vector<std::string> steps;
        int balance;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {"closed after the countdown",
         "wait 5.5\n",
         {"rewarded", "dismissed", "destroyed", "request"},
         350,
         {}},
        // Kept, not destroyed: a reward that comes late still pays.
        {"closed early", "wait 3\n", {"dismissed", "request"}, 300, {}},
        // The answers of services that report the reward twice, or after the close: once.
        {"reported twice",
         "wait 5.5\n",
         {"rewarded", "rewarded", "dismissed", "destroyed", "request"},
         350,
         {"--ads", "twice"}},
        {"reported late", "wait 5.5\n", {"dismissed", "request"}, 350, {"--ads", "late"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Past the first tutorial, whose overlay would take the tap on the counter.
        const auto answers = RunDesktop(
            root_,
            std::string("prefs set IsTutorInputCompleted text true\nframe 2\nwait 1.2\n") +
                "tap CoinCounter\ntap ShopRewardSquareButton\n" +
                "frame 2\ntap ShopCloseButton\nget ShopFullScreenBox\n" + c.watch +
                TapCloseControl() + "wait 2\nprefs get BalanceCoins\n",
            c.options);
        ASSERT_EQ(answers.size(), 12u);
        EXPECT_EQ(answers[4].AdSteps(), (std::vector<std::string>{"show", "shown", "impression"}));
        EXPECT_EQ(answers[6].reply.value("hit", ""), "AdvertCard");
        EXPECT_EQ(answers[7].reply.value("activeInHierarchy", false), true);
        EXPECT_EQ(answers[9].reply.value("hit", ""), "AdvertClose");
        EXPECT_EQ(answers[9].AdSteps(), c.steps);
        EXPECT_EQ(answers[11].reply.value("value", 0), c.balance);
    }
}

// Closing the game ends it as a quit does (Engine::Quit, the window's close included): a shop
// advert's coins cut short by it come in full at the next start, and the offer cools down.
TEST_F(DesktopTest, CoinsCountingInWhenTheGameClosesArePaidAtTheNextStart) {
    const fs::path save = root_ / "closing-save";
    const auto run = [&](const std::string& name, const std::string& script) {
        std::ofstream(root_ / name) << script;
        const testing::ChildRun child = testing::RunChild(
            LUMIKA_DESKTOP_BINARY,
            {"--save", save.string(), "--events", "--script", (root_ / name).string(),
             "--screenshot", (root_ / "closing.png").string()},
            {}, 120);
        EXPECT_TRUE(child.Exited(0)) << child.Describe() << "\n" << child.err;
        std::vector<nlohmann::json> replies;
        for (const std::string& line : testing::Lines(child.out)) {
            auto json = nlohmann::json::parse(line, nullptr, false);
            if (json.is_object() && !json.contains("event")) {
                replies.push_back(std::move(json));
            }
        }
        return replies;
    };
    const auto first = run("closing.txt",
                           "prefs set IsTutorInputCompleted text true\nframe 2\n"
                           "wait 1.2\ntap CoinCounter\ntap ShopRewardSquareButton\n"
                           "frame 2\ntap ShopCloseButton\nwait 5.5\n" +
                               TapCloseControl() + "frame 3\nprefs get CoinsOwed\nquit\n");
    ASSERT_GE(first.size(), 2u);
    EXPECT_GT(first[first.size() - 2].value("value", 0), 0);  // the quit came mid-count
    const auto again = run("again.txt",
                           "frame 3\nprefs get BalanceCoins\nprefs get CoinsOwed\n"
                           "prefs get Event_rewarded_ad_timer\n");
    ASSERT_EQ(again.size(), 4u);
    EXPECT_EQ(again[1].value("value", 0), 350);
    EXPECT_EQ(again[2].value("value", -1), 0);
    EXPECT_EQ(again[3].value("value", ""), "true");
}

// The share dialog of a scripted run takes the taps while it is up: the folder button opens the
// cache folder's link as the game's links are opened, and closing ends the share through what
// was used; the game is tappable again after.
TEST_F(DesktopTest, ShareDialogTakesTheTapsUntilItIsClosed) {
    const auto tapOn = [](const ShareStandIn::Box& box) {
        return "tapat " + std::to_string(box.x + box.w / 2) + " " +
               std::to_string(2796 - (box.y + box.h / 2)) + "\n";
    };
    const auto answers = RunDesktop(
        root_,
        "prefs set IsTutorInputCompleted text true\nframe 2\ntap ButtonAskFriends\n"
        "frame 2\ntap LetterElement1\n" +
            tapOn(ShareStandIn::kFolder) + "tapat " + std::to_string(ShareStandIn::kCloseCentre.x) +
            " " + std::to_string(2796 - ShareStandIn::kCloseCentre.y) +
            "\nshare\ntap ButtonAskFriends\n");
    ASSERT_EQ(answers.size(), 9u);
    const auto has = [](const Answered& a, const std::string& kind) {
        for (const auto& e : a.events) {
            if (e.value("event", "") == kind) {
                return e;
            }
        }
        return nlohmann::json();
    };
    const nlohmann::json share = has(answers[3], "share");
    ASSERT_TRUE(share.is_object());
    EXPECT_EQ(answers[4].reply.value("hit", ""), "ShareDialog") << "the game is covered";
    EXPECT_EQ(answers[5].reply.value("hit", ""), "ShareFolder");
    const fs::path folder = fs::path(share["file"].get<std::string>()).parent_path();
    EXPECT_EQ(has(answers[5], "url").value("url", ""), "file://" + folder.string());
    EXPECT_EQ(answers[6].reply.value("hit", ""), "ShareClose");
    EXPECT_EQ(has(answers[6], "log").value("text", ""),
              "AskFriends: the share sheet ended: completed, app folder");
    EXPECT_EQ(answers[7].reply.value("open", true), false);
    EXPECT_EQ(answers[8].reply.value("hit", ""), "ButtonAskFriends");
}

// The folder button's link is absolute, also for a save folder given relative to where the game
// was started.
TEST_F(DesktopTest, ShareFolderLinkIsAbsoluteForARelativeSave) {
    const fs::path here = fs::current_path();
    const fs::path save = fs::relative(root_ / "relative-save", here);
    ASSERT_TRUE(save.is_relative()) << save;
    std::ofstream(root_ / "folder.txt") << "prefs set IsTutorInputCompleted text true\nframe 2\n"
                                           "tap ButtonAskFriends\nframe 2\n" +
                                               TapOn(ShareStandIn::kFolder);
    const testing::ChildRun run = testing::RunChild(
        LUMIKA_DESKTOP_BINARY,
        {"--save", save.string(), "--events", "--script", (root_ / "folder.txt").string(),
         "--screenshot", (root_ / "folder.png").string()},
        {}, 120);
    ASSERT_TRUE(run.Exited(0)) << run.Describe() << "\n" << run.err;
    std::vector<std::string> urls;
    for (const std::string& line : testing::Lines(run.out)) {
        const auto json = nlohmann::json::parse(line, nullptr, false);
        if (json.is_object() && json.value("event", "") == "url") {
            urls.push_back(json.value("url", ""));
        }
    }
    EXPECT_EQ(urls, (std::vector<std::string>{
                        "file://" + (here / save / "cache").lexically_normal().string()}));
}

// The share card is drawn at the game's own layout size, not at the window's pixels: a small
// window's card is as big as a large one's.
TEST_F(DesktopTest, ShareCardIsTheSameSizeWhateverTheWindow) {
    const std::vector<std::string> windows[] = {
        {"--screen", "430x932@160", "--size", "215x466"},
        {"--screen", "1290x2796@460", "--size", "645x1398"}};
    std::vector<std::pair<int, int>> sizes;
    for (const auto& window : windows) {
        SCOPED_TRACE(window[1]);
        const auto answers = RunDesktop(
            root_,
            "prefs set IsTutorInputCompleted text true\nframe 2\ntap ButtonAskFriends\nframe 2\n",
            window);
        std::string file;
        for (const Answered& a : answers) {
            for (const auto& e : a.events) {
                if (e.value("event", "") == "share") {
                    file = e.value("file", "");
                }
            }
        }
        ASSERT_FALSE(file.empty());
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> card(IMG_Load(file.c_str()),
                                                                      SDL_FreeSurface);
        ASSERT_TRUE(card);
        sizes.emplace_back(card->w, card->h);
    }
    EXPECT_EQ(sizes[0], sizes[1]);
    EXPECT_EQ(sizes[1], (std::pair<int, int>{645, 1398}));
}

// A link the system cannot open (the opener fails, or there is none) is logged once, and the
// window says so for two seconds; the opener's own chatter stays off the terminal.
TEST_F(DesktopTest, LinkThatCannotOpenIsLoggedOnceAndShownAsANote) {
    const fs::path noisy = root_ / "noisy-opener";
    std::ofstream(noisy) << "#!/bin/sh\necho 'xdg-open: no method available' >&2\nexit 3\n";
    fs::permissions(noisy, fs::perms::owner_all);
    struct Case {
        const char* label;
        std::string opener;
        const char* after;   // what runs after the folder button
        std::string logged;  // how the log line ends; empty: none
        bool note;
    };
    const Case cases[] = {
        {"the opener fails", noisy.string(), "frame 2\n", noisy.string() + " exited with status 3",
         true},
        {"no opener", "/nonexistent/opener", "frame 2\n",
         "no /nonexistent/opener (No such file or directory)", true},
        {"two seconds later", noisy.string(), "wait 2.2\n", "exited with status 3", false},
        {"the opener opens it", "true", "frame 2\n", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        setenv("LUMIKA_URL_OPENER", c.opener.c_str(), 1);
        std::string err;
        const auto answers = RunDesktop(root_,
                                        "prefs set IsTutorInputCompleted text true\nframe 2\n"
                                        "tap ButtonAskFriends\nframe 2\n" +
                                            TapOn(ShareStandIn::kFolder) + c.after,
                                        {"--size", "645x1398"}, &err);
        unsetenv("LUMIKA_URL_OPENER");
        std::vector<std::string> logged;
        for (const Answered& a : answers) {
            for (const auto& e : a.events) {
                const std::string text = e.value("text", "");
                if (e.value("event", "") == "log" &&
                    text.starts_with("the system could not open")) {
                    logged.push_back(text);
                }
            }
        }
        if (c.logged.empty()) {
            EXPECT_TRUE(logged.empty()) << logged[0];
        } else {
            ASSERT_EQ(logged.size(), 1u);
            EXPECT_TRUE(logged[0].starts_with("the system could not open file://")) << logged[0];
            EXPECT_TRUE(logged[0].ends_with(c.logged)) << logged[0];
        }
        EXPECT_EQ(err.find("no method available"), std::string::npos) << err;
        // The pill's colour beside its text, at the half-size screenshot's scale.
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> shot(
            IMG_Load((root_ / "run.png").c_str()), SDL_FreeSurface);
        ASSERT_TRUE(shot);
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot.get(), SDL_PIXELFORMAT_RGBA32, 0);
        ASSERT_NE(rgba, nullptr);
        const int x = static_cast<int>((SdlLinkToast::kX + 40) / 2);
        const int y = static_cast<int>((SdlLinkToast::kY + SdlLinkToast::kH / 2) / 2);
        const Uint8* pixel = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        const SDL_Color want = SdlLinkToast::kColor;
        const bool note = std::abs(pixel[0] - want.r) < 8 && std::abs(pixel[1] - want.g) < 8 &&
                          std::abs(pixel[2] - want.b) < 8;
        SDL_FreeSurface(rgba);
        EXPECT_EQ(note, c.note);
    }
}

// --ads fail: each load fails a second after it was asked for and the game asks again after
// 2, then 4 seconds; auto: it loads a second after.
TEST_F(DesktopTest, DesktopAdvertsLoadOrFailAfterASecond) {
    using Steps = std::vector<std::string>;
    struct Case {
        const char* mode;
        std::vector<std::pair<const char*, Steps>> script;  // command, the advert steps it prints
    };
    const Case cases[] = {
        {"auto", {{"frame 30", {"request"}}, {"frame 40", {"loaded"}}, {"wait 10", {}}}},
        {"fail",
         {{"frame 30", {"request"}},
          {"frame 40", {"load-failed"}},  // 1.17 s
          {"wait 1.5", {}},
          {"wait 1", {"request"}},  // 2 s after the failure
          {"wait 1.5", {"load-failed"}},
          {"wait 2.5", {}},
          {"wait 1", {"request"}}}},  // 4 s after it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        std::string script;
        for (const auto& [command, steps] : c.script) {
            script += std::string(command) + "\n";
        }
        const auto answers = RunDesktop(root_, script, {"--ads", c.mode});
        ASSERT_EQ(answers.size(), c.script.size());
        for (size_t i = 0; i < answers.size(); ++i) {
            EXPECT_EQ(answers[i].AdSteps(), c.script[i].second) << c.script[i].first;
        }
    }
}

// A screenshot sees wifi whatever the machine has, unless --net says otherwise.
TEST_F(DesktopTest, NetOptionSetsWhatAnalyticsReportsAsOnline) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{}, "true"}, {{"--net", "none"}, "false"}, {{"--net", "mobile"}, "true"}};
    for (const auto& [options, online] : cases) {
        SCOPED_TRACE(options.empty() ? "no --net" : options[1]);
        const auto answers = RunDesktop(root_, "frame 3\n", options);
        int reports = 0;
        for (const auto& answer : answers) {
            for (const auto& e : answer.events) {
                if (e.value("event", "") == "analytics.json") {
                    const auto sent = nlohmann::json::parse(e.value("json", ""));
                    EXPECT_EQ(sent.value("is_online", ""), online) << e.dump();
                    ++reports;
                }
            }
        }
        EXPECT_GT(reports, 0);
    }
}

}  // namespace
}  // namespace lumika
