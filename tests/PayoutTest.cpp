// Every payout is paid exactly once, whatever ends the game while it counts in: the real
// lumika-sim is stopped (quit, SIGTERM, SIGKILL) at several points of each count-up and started
// again on the same save, and the balance and the level must be where the finished sequence
// would have left them. And the answers a real advert service can give (a reward reported
// twice, or after the advert was closed) pay once.
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Utf8.h"
#include "support/RunningSim.h"
#include "support/TempFolder.h"
#include "support/TutorialsPlayed.h"

namespace lumika {
namespace {

using nlohmann::json;
using testing::RunningSim;

// A missing key reads as 0, as the game reads it.
int Int(RunningSim& sim, const std::string& key) {
    const json value = sim.Ask("prefs get " + key)["value"];
    return value.is_number_integer() ? value.get<int>() : 0;
}

bool Shown(RunningSim& sim, const std::string& object) {
    return sim.Ask("get " + object).value("activeInHierarchy", false);
}

void Play(RunningSim& sim, const std::vector<std::string>& commands) {
    for (const std::string& command : commands) {
        sim.Ask(command);
    }
}

// Types the level's word, so its win screen opens, and lets it come up.
void Solve(RunningSim& sim) {
    const std::string word = sim.Ask("prefs get RightWord").value("value", "");
    ASSERT_FALSE(word.empty());
    for (const std::string& letter : SplitLetters(word)) {
        sim.Ask("key " + letter);
    }
    sim.Ask("wait 3");
    ASSERT_EQ(Int(sim, "LevelNumberSaved"), 12);
    ASSERT_TRUE(Shown(sim, "WinScreenBackground"));
}

enum class Stop { Quit, Term, Kill };

struct Payout {
    const char* label;
    std::vector<std::string> firstArgs;   // the run that decides the payout
    std::vector<std::string> againArgs;   // the run after the stop; set: dated runs, a gift due
    std::function<void(RunningSim&)> to;  // up to the moment of the decision
    std::vector<std::string> decide;
    std::vector<std::string> stopsAfter;  // how far into the count-up each stop comes
    int coins;
    int level;  // where the finished sequence leaves the player
};

// Level 12 offers its win screen's reward ("NextClassicLevelNumRewardButton"), so both
// continues and the reward button are on it.
const std::vector<std::string> kLevel12 = {"--level", "12"};
void ToWinScreen(RunningSim& sim) {
    Play(sim, testing::TutorialsPlayedCommands());
    Play(sim, {"prefs set NextClassicLevelNumRewardButton int 12", "frame 2"});
    Solve(sim);
}
void ToShop(RunningSim& sim) {
    Play(sim, testing::TutorialsPlayedCommands());
    Play(sim, {"frame 2", "wait 1.2", "tap CoinCounter"});
}
// A player last seen four days before, with the first gift (100 coins) on screen.
void ToGift(RunningSim& sim) {
    Play(sim, {"frame 3"});
    ASSERT_TRUE(Shown(sim, "WelcomeBackObject"));
}

const Payout kPayouts[] = {
    // Coins from 1.4 s, the level raised at 2.4 s.
    {"yellow continue",
     kLevel12,
     {},
     ToWinScreen,
     {"tap WinButtonNoReward"},
     {"frame 1", "wait 1.45", "wait 2.2"},
     4,
     13},
    // Coins from 1.7 s, the level raised at 2.6 s.
    {"white continue",
     kLevel12,
     {},
     ToWinScreen,
     {"tap WinTxtContinue"},
     {"frame 1", "wait 1.8", "wait 2.4"},
     4,
     13},
    // Coins from 1.5 s after the advert's reward, every 0.2 s; the level raised at 3.3 s.
    {"win-screen reward",
     kLevel12,
     {},
     ToWinScreen,
     {"tap WinButtonReward", "ads watch"},
     {"frame 1", "wait 2.0", "wait 3.0"},
     20,
     13},
    // 12 at once with the reward, then every 0.1 s.
    {"shop advert",
     {},
     {},
     ToShop,
     {"tap ShopRewardSquareButton", "ads watch"},
     {"frame 1", "frame 10"},
     50,
     1},
    // Coins from 2.13 s after the collect, every 0.1 s.
    {"welcome-back gift",
     {"--now", "2025-01-05T10:00:00"},
     {"--now", "2025-01-05T10:10:00"},
     ToGift,
     {"key enter"},
     {"frame 1", "wait 1", "wait 2.25"},
     100,
     1},
};

TEST(PayoutTest, AStopInTheMiddleOfACountUpPaysEveryCoinOnceAndGoesOnAsTheSequence) {
    const std::pair<Stop, const char*> stops[] = {
        {Stop::Quit, "quit"}, {Stop::Term, "SIGTERM"}, {Stop::Kill, "SIGKILL"}};
    for (const Payout& payout : kPayouts) {
        for (const std::string& after : payout.stopsAfter) {
            for (const auto& [stop, stopName] : stops) {
                SCOPED_TRACE(std::string(payout.label) + ", " + stopName + " after " + after);
                testing::TempFolder save("lumika-payout");
                const auto args = [&save](std::vector<std::string> extra) {
                    extra.insert(extra.begin(), {"--save", save.path().string(), "--seed", "5"});
                    return extra;
                };
                if (payout.againArgs.size() > 0) {
                    // Last seen four days before the run that decides: the gift is due.
                    RunningSim before(args({"--now", "2025-01-01T10:00:00"}));
                    Play(before, {"frame 2"});
                    ASSERT_TRUE(before.Quit().Exited(0));
                }
                RunningSim first(args(payout.firstArgs));
                payout.to(first);
                const int balance = Int(first, "BalanceCoins");
                Play(first, payout.decide);
                Play(first, {after});
                switch (stop) {
                    case Stop::Quit:
                        ASSERT_TRUE(first.Quit().Exited(0));
                        break;
                    case Stop::Term:
                        first.Signal(SIGTERM);
                        break;
                    case Stop::Kill:
                        first.Kill();
                        break;
                }
                RunningSim again(args(payout.againArgs));
                Play(again, {"frame 3", "wait 1"});
                EXPECT_EQ(Int(again, "BalanceCoins"), balance + payout.coins);
                EXPECT_EQ(Int(again, "CoinsOwed"), 0);
                EXPECT_EQ(Int(again, "LevelNumberSaved"), payout.level);
                EXPECT_FALSE(Shown(again, "WinScreenBackground"));
                EXPECT_FALSE(Shown(again, "WelcomeBackObject"));
                if (std::string(payout.label) == "shop advert") {
                    // Still cooling down.
                    EXPECT_TRUE(again.Ask("get ShopRewardSquareInactive").value("active", false));
                }
                ASSERT_TRUE(again.Quit().Exited(0));
            }
        }
    }
}

// What real services do besides reporting one reward before the close. Each case pays its
// advert once, on the shop or on level 12's win screen.
TEST(PayoutTest, ARewardReportedTwiceOrLatePaysItsAdvertOnce) {
    struct Case {
        const char* label;
        std::vector<std::string> args;
        std::function<void(RunningSim&)> to;
        std::vector<std::string> play;
        int coins;
        int level;
    };
    const Case cases[] = {
        {"shop, twice", {}, ToShop, {"tap ShopRewardSquareButton", "ads watch twice"}, 50, 1},
        {"shop, late", {}, ToShop, {"tap ShopRewardSquareButton", "ads watch late"}, 50, 1},
        {"win screen, twice",
         kLevel12,
         ToWinScreen,
         {"tap WinButtonReward", "ads watch twice"},
         20,
         13},
        // The win screen still waits: the reward sequence runs as after a prompt reward.
        {"win screen, late",
         kLevel12,
         ToWinScreen,
         {"tap WinButtonReward", "ads watch late"},
         20,
         13},
        // A continue pressed before the late reward: the level is made up to the reward.
        {"win screen, late after a continue",
         kLevel12,
         ToWinScreen,
         {"tap WinButtonReward", "ads watch late", "tap WinButtonNoReward", "ads reward"},
         20,
         13},
        // The same when the reward comes after the next level is on: loads and late rewards
        // only come when the driver says.
        {"win screen, late on the next level",
         {"--level", "12", "--ads", "manual"},
         [](RunningSim& sim) {
             Play(sim, testing::TutorialsPlayedCommands());
             Play(sim,
                  {"prefs set NextClassicLevelNumRewardButton int 12", "frame 2", "ads load ok"});
             Solve(sim);
         },
         {"tap WinButtonReward", "ads watch late", "tap WinButtonNoReward", "wait 4", "ads reward"},
         20,
         13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        testing::TempFolder save("lumika-payout");
        std::vector<std::string> args = {"--save", save.path().string(), "--seed", "5"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunningSim sim(args);
        c.to(sim);
        const int balance = Int(sim, "BalanceCoins");
        const int watched = Int(sim, "ad_rewarded_viewed");
        Play(sim, c.play);
        Play(sim, {"wait 4"});
        EXPECT_EQ(Int(sim, "BalanceCoins"), balance + c.coins);
        EXPECT_EQ(Int(sim, "CoinsOwed"), 0);
        EXPECT_EQ(Int(sim, "ad_rewarded_viewed"), watched + 1);
        EXPECT_EQ(Int(sim, "LevelNumberSaved"), c.level);
        ASSERT_TRUE(sim.Quit().Exited(0));
    }
}

}  // namespace
}  // namespace lumika
