// The coin, advert and cool-down rules the kill test and the fuzzer check (support/
// EconomyRules.h): what the game does passes, and each kind of fault they are there to catch
// is caught — a wrong step, a double payout, a skipped or wrong cool-down, a miscount, a gift
// too many, a booster's charge it could not make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/GameDates.h"
#include "support/EconomyRules.h"

namespace lumika::testing {
namespace {

const int64_t kStart = *ParseIsoLocal("2024-03-01T12:00:00");

// The keys the rules read; level 3 is hard.
struct Keys {
    int32_t level = 5;
    bool won = false;
    int32_t balance = 300;
    int32_t adverts = 0;
    std::string placement = "Shop";
    bool cooling = false;
    int64_t endAfter = -1;  // seconds after the start; -1: no cool-down
    // The boosters, unlocked (their tutorials played) and with no free use left unless told.
    bool unlocked = true;
    int32_t freeUses = 0;
    bool removeUsed = false;
    int32_t gifts = 0;  // welcome-back gifts collected
};

SavedState StateOf(const Keys& k) {
    SavedState state;
    const auto text = [&state](const std::string& key, const std::string& value) {
        state[key] = Prefs::Row{key, Prefs::ValueType::Text, value, 0};
    };
    const auto number = [&state](const std::string& key, int32_t value) {
        state[key] = Prefs::Row{key, Prefs::ValueType::Int, "", value};
    };
    number("LevelNumberSaved", k.level);
    number("BalanceCoins", k.balance);
    number("ad_rewarded_viewed", k.adverts);
    number("NumWelcomeBack", k.gifts);
    text("IsLevelCompleted", k.won ? "true" : "false");
    text("ad_rewarded_viewed_placement", k.placement);
    text("Event_rewarded_ad_timer", k.cooling ? "true" : "false");
    text("IsTutorRevealCompleted", k.unlocked ? "true" : "false");
    text("IsTutorRemoveBoosterCompleted", k.unlocked ? "true" : "false");
    text("IsRemoveBoosterUsed", k.removeUsed ? "true" : "false");
    number("FreeRevealBoosterLeft", k.freeUses);
    number("FreeRemoveBoosterLeft", k.freeUses);
    text("ShopRewordTimeBlockFinish", k.endAfter < 0
                                          ? "2000-01-01 01:00:00"
                                          : FormatShopDate(kStart + k.endAfter * kTicksPerSecond));
    return state;
}

// One thing the rules are told: a state read `t` seconds into the run (after `watched`
// adverts), the run ending with a state restored, or the clock set by `seconds`.
struct Move {
    enum { Look, Restart, Clock } act;
    Keys keys;
    double t = 0;
    int watched = 0;
    int64_t seconds = 0;
};
Move Look(Keys keys, double t, int watched = 0) {
    return {Move::Look, keys, t, watched, 0};
}
Move Restart(Keys keys) {
    return {Move::Restart, keys, 0, 0, 0};
}
Move ClockBy(int64_t seconds, double t) {
    return {Move::Clock, {}, t, 0, seconds};
}

constexpr Keys kShopWatched{.balance = 312, .adverts = 1, .cooling = true, .endAfter = 900};

// Counts from the first move's keys and feeds the rest in order; the problems found, a line
// each.
std::string Problems(const std::vector<Move>& moves) {
    // The third gift is no multiple of five.
    EconomyRules rules({.hard = {3}, .superHard = {}}, {100, 150, 203}, 0,
                       {.reveal = 50, .remove = 80});
    rules.Reset(StateOf(moves.front().keys));
    std::string found;
    int64_t runStart = kStart;
    int64_t moved = 0;
    double last = 0;
    for (size_t i = 1; i < moves.size(); ++i) {
        const Move& move = moves[i];
        std::vector<std::string> problems;
        if (move.act == Move::Look) {
            const int64_t now =
                runStart + moved + static_cast<int64_t>(move.t * kTicksPerSecond + 0.5);
            problems = rules.Observe(StateOf(move.keys), {now, move.t, move.watched});
            last = move.t;
        } else if (move.act == Move::Restart) {
            problems = rules.Restart(StateOf(move.keys));
            runStart += static_cast<int64_t>(last * kTicksPerSecond);
        } else {
            moved += move.seconds * kTicksPerSecond;
            rules.ClockMoved(move.seconds * kTicksPerSecond, move.t);
        }
        for (const std::string& problem : problems) {
            found += problem + "\n";
        }
    }
    return found;
}

TEST(EconomyRulesTest, PassWhatTheGameDoesAndCatchEachFault) {
    struct Case {
        const char* label;
        std::vector<Move> moves;
        const char* problem;  // a part of the first problem; empty: none
    };
    const Keys won{.won = true};
    const Case cases[] = {
        {"a shop advert paid in its steps, then its cool-down run out",
         {Look({}, 0), Look(kShopWatched, 0, 1),
          Look({.balance = 324, .adverts = 1, .cooling = true, .endAfter = 900}, 0.1),
          Look({.balance = 348, .adverts = 1, .cooling = true, .endAfter = 900}, 0.3),
          Look({.balance = 350, .adverts = 1, .cooling = true, .endAfter = 900}, 0.4),
          Look({.balance = 350, .adverts = 1}, 899.5)},
         ""},
        {"a continue cut short by a kill, pressed again after the restart",
         {Look(won, 0), Look({.won = true, .balance = 302}, 1.6),
          Restart({.won = true, .balance = 302}), Look({.won = true, .balance = 302}, 0.02),
          Look({.won = true, .balance = 306}, 2), Look({.level = 6, .balance = 306}, 2.6)},
         ""},
        {"a kill that loses the advert watched just before it",
         {Look({}, 0), Look(kShopWatched, 0, 1), Restart({})},
         ""},
        {"a hard level's reward after an advert watched on the win screen",
         {Look({.level = 3, .won = true}, 0),
          Look({.level = 3, .won = true, .adverts = 1, .placement = "Winscreen"}, 0.1, 1),
          Look({.level = 4, .balance = 336, .adverts = 1, .placement = "Winscreen"}, 4)},
         ""},
        {"the clock set back an hour while the offer cools down",
         {Look({}, 0), Look(kShopWatched, 0, 1), ClockBy(-3600, 1),
          Look({.balance = 350, .adverts = 1, .cooling = true, .endAfter = 900}, 2)},
         ""},
        {"a gift of 100 in five steps from 2.1 s after its collect",
         {Look({}, 0), Look({.gifts = 1}, 0.1), Look({.balance = 320, .gifts = 1}, 2.2),
          Look({.balance = 360, .gifts = 1}, 2.4), Look({.balance = 400, .gifts = 1}, 2.8)},
         ""},
        {"the third gift of 203 with its rest after the fifth step",
         {Look({.gifts = 2}, 0), Look({.gifts = 3}, 0.1), Look({.balance = 500, .gifts = 3}, 2.6),
          Look({.balance = 503, .gifts = 3}, 2.7)},
         ""},
        {"a gift cut short by a kill",
         {Look({}, 0), Look({.gifts = 1}, 0.1), Look({.balance = 340, .gifts = 1}, 2.3),
          Restart({.balance = 340, .gifts = 1}), Look({.balance = 340, .gifts = 1}, 5)},
         ""},
        {"a gift paid twice",
         {Look({}, 0), Look({.gifts = 1}, 0.1), Look({.balance = 500, .gifts = 1}, 3)},
         "no payout the game makes explains"},
        {"coins with no gift collected",
         {Look({}, 0), Look({.balance = 320}, 3)},
         "no payout the game makes explains"},
        {"a gift not paid in full",
         {Look({}, 0), Look({.gifts = 1}, 0.1), Look({.balance = 320, .gifts = 1}, 2.2),
          Look({.balance = 320, .gifts = 1}, 3.5)},
         "welcome-back gift was not paid in full"},
        {"two gifts in one run",
         {Look({}, 0), Look({.gifts = 1}, 0.1), Look({.balance = 400, .gifts = 1}, 3),
          Look({.balance = 400, .gifts = 2}, 3.5)},
         "a second welcome-back gift was collected in one run"},
        {"a fourth gift", {Look({.gifts = 3}, 0), Look({.gifts = 4}, 0.1)}, "rose past three"},
        {"the gifts counted back",
         {Look({.gifts = 2}, 0), Look({.gifts = 1}, 0.1)},
         "NumWelcomeBack went down from 2 to 1"},
        {"a shop step of 13",
         {Look({}, 0),
          Look({.balance = 313, .adverts = 1, .cooling = true, .endAfter = 900}, 0, 1)},
         "no payout the game makes explains"},
        {"a shop advert paid twice",
         {Look({}, 0),
          Look({.balance = 324, .adverts = 1, .cooling = true, .endAfter = 900}, 0, 1)},
         "no payout the game makes explains"},
        {"a shop advert not paid in full",
         {Look({}, 0), Look(kShopWatched, 0, 1), Look(kShopWatched, 1.5)},
         "not paid in full"},
        {"the reward after the continue began, in one run",
         {Look(won, 0), Look({.won = true, .balance = 301}, 1.5),
          Look({.won = true, .balance = 301, .adverts = 1, .placement = "Winscreen"}, 1.6, 1)},
         "a second payout for level 5"},
        {"the level moved on before its coins were in",
         {Look(won, 0), Look({.level = 6, .balance = 302}, 2)},
         "which no payout the game makes in full explains"},
        {"an advert counted twice",
         {Look({}, 0),
          Look({.balance = 312, .adverts = 2, .cooling = true, .endAfter = 900}, 0, 1)},
         "ad_rewarded_viewed rose by 2, with 1"},
        {"a shop advert that starts no cool-down",
         {Look({}, 0), Look({.balance = 312, .adverts = 1}, 0, 1)},
         "started no cool-down"},
        {"a cool-down of 16 minutes",
         {Look({}, 0),
          Look({.balance = 312, .adverts = 1, .cooling = true, .endAfter = 960}, 0, 1)},
         "not 15 minutes ahead"},
        {"a cool-down that ends but keeps its end",
         {Look({}, 0), Look(kShopWatched, 0, 1),
          Look({.balance = 350, .adverts = 1, .endAfter = 900}, 900)},
         "left ShopRewordTimeBlockFinish"},
        {"the timer still on three seconds after the end",
         {Look({}, 0), Look(kShopWatched, 0, 1),
          Look({.balance = 350, .adverts = 1, .cooling = true, .endAfter = 900}, 903)},
         "still \"true\" 3 s after"},
        {"a shop advert while the offer cools down",
         {Look({.balance = 350, .adverts = 1, .cooling = true, .endAfter = 900}, 0),
          Look({.balance = 362, .adverts = 2, .cooling = true, .endAfter = 900}, 0, 1)},
         "while the offer cooled down"},
        {"a paid reveal, and the remove once on the level",
         {Look({}, 0), Look({.balance = 250}, 1), Look({.balance = 170, .removeUsed = true}, 2)},
         ""},
        {"a free reveal, from the tutorial or a free use",
         {Look({.freeUses = 2}, 0), Look({.freeUses = 1}, 1)},
         ""},
        {"a reveal charged while a free use was left",
         {Look({.freeUses = 1}, 0), Look({.balance = 250, .freeUses = 1}, 1)},
         "no payout the game makes explains"},
        {"a reveal charged while it is locked",
         {Look({.unlocked = false}, 0), Look({.balance = 250, .unlocked = false}, 1)},
         "no payout the game makes explains"},
        {"the remove charged again on a level where it was used",
         {Look({.removeUsed = true}, 0), Look({.balance = 220, .removeUsed = true}, 1)},
         "no payout the game makes explains"},
        {"a free use that comes back",
         {Look({.freeUses = 1}, 0), Look({.freeUses = 2}, 1)},
         "free booster uses rose"},
        {"a restored balance no commit of the run had",
         {Look(won, 0), Look({.won = true, .balance = 301}, 1.5),
          Restart({.won = true, .balance = 310})},
         "follows from no state of the run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string found = Problems(c.moves);
        if (std::string(c.problem).empty()) {
            EXPECT_EQ(found, "");
        } else {
            EXPECT_NE(found.find(c.problem), std::string::npos) << found;
        }
    }
}

}  // namespace
}  // namespace lumika::testing
