// The coin, advert and cool-down rules the kill test and the fuzzer check (support/
// EconomyRules.h): what the game does passes, and each kind of fault they are there to catch
// is caught — a coin from nowhere or lost, a step paid twice, a level paid twice or offered
// again, a skipped or wrong cool-down, a miscount, a gift too many, a booster's charge it could
// not make.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "state/GameDates.h"
#include "support/EconomyRules.h"

namespace lumika::testing {
namespace {

// The cool-down ends written by StateOf and the clock readings made in Problems are both counted
// in ticks from this moment, so the cases can give either one in plain seconds.
const int64_t kStart = *ParseIsoLocal("2024-03-01T12:00:00");

// The keys the rules read; level 3 is hard.
struct Keys {
    // The defaults are a player in the middle of level 5, which is not in the hard list. A case
    // names just the keys that differ from them, so changing a default shifts the numbers in many
    // cases at once.
    int32_t level = 5;
    bool won = false;
    // The 350 in ShopPaid and the 304 in Continuing are this balance plus a payout of 50 or 4.
    // Change the three together.
    int32_t balance = 300;
    int32_t owed = 0;
    // 0 means no level is being left. Once a payout is decided this holds the level's own number,
    // and it stays set after the last coin is in, until the level moves on.
    int32_t leaving = 0;
    int32_t adverts = 0;
    std::string placement = "Shop";
    bool cooling = false;
    int64_t endAfter = -1;  // seconds after the start; -1: no cool-down
    // The boosters, unlocked (their tutorials played) and with no free use left unless told.
    bool unlocked = true;
    // One number stands for both boosters: StateOf writes it to the reveal's and the remove's
    // count, so a case cannot give them different amounts.
    int32_t freeUses = 0;
    bool removeUsed = false;
    int32_t gifts = 0;  // welcome-back gifts collected
};

// Builds a whole state from nothing, with every key the struct covers. Nothing carries over from
// the move before: a case must repeat removeUsed or gifts in each later look, or the key falls
// back to its default and reads as a change.
SavedState StateOf(const Keys& k) {
    SavedState state;
    // A row has room for a text and a number. The type says which one counts, and the other is
    // left empty or 0.
    const auto text = [&state](const std::string& key, const std::string& value) {
        state[key] = Prefs::Row{key, Prefs::ValueType::Text, value, 0};
    };
    const auto number = [&state](const std::string& key, int32_t value) {
        state[key] = Prefs::Row{key, Prefs::ValueType::Int, "", value};
    };
    // The key names must match the saved ones letter for letter, odd spellings included, as the
    // rules look the values up by them.
    number("LevelNumberSaved", k.level);
    number("BalanceCoins", k.balance);
    number("CoinsOwed", k.owed);
    number("LevelBeingLeft", k.leaving);
    number("ad_rewarded_viewed", k.adverts);
    number("NumWelcomeBack", k.gifts);
    // Yes-or-no values are saved as the words "true" and "false", not as numbers, so they go
    // through the text helper.
    text("IsLevelCompleted", k.won ? "true" : "false");
    text("ad_rewarded_viewed_placement", k.placement);
    // The timer flag and the end date are set apart on purpose: the case of a cool-down that ends
    // but keeps its end has the flag off and endAfter still at 900.
    text("Event_rewarded_ad_timer", k.cooling ? "true" : "false");
    text("IsTutorRevealCompleted", k.unlocked ? "true" : "false");
    text("IsTutorRemoveBoosterCompleted", k.unlocked ? "true" : "false");
    text("IsRemoveBoosterUsed", k.removeUsed ? "true" : "false");
    number("FreeRevealBoosterLeft", k.freeUses);
    number("FreeRemoveBoosterLeft", k.freeUses);
    // Below 0 gives the date that stands for no cool-down, the same one the game writes back when
    // a cool-down is over. Otherwise the end is counted from kStart, also in a later run: 900
    // gives 12:15:00 on the day of kStart.
    text("ShopRewordTimeBlockFinish", k.endAfter < 0
                                          ? "2000-01-01 01:00:00"
                                          : FormatShopDate(kStart + k.endAfter * kTicksPerSecond));
    return state;
}

// The level here has to agree with the default level in Keys, since the shop cases leave that at
// 5.
const AdvertFor kShop{"Shop", 5};
// The level is the one the advert was watched for, which need not be the current one: in the case
// where the reward comes after the level moved on, the state is at level 6 and the reward still
// names 5.
AdvertFor WinScreen(int32_t level) {
    return {"Winscreen", level};
}

// One thing the rules are told: a state read `t` seconds into the run (with the adverts'
// rewards and the tester's coins that came since), the run ending with a state restored, or
// the clock set by `seconds`.
struct Move {
    // The builders below fill this struct by position, so a field added or moved here must be
    // added or moved in all three.
    enum { Look, Restart, Clock } act;
    Keys keys;
    // Counted from the start of the current run, so it begins again near 0 after a Restart.
    double t = 0;
    std::vector<AdvertFor> rewards;
    // A number of gifts of tester's coins, not of coins: in the tester's case a 1 accounts for the
    // balance going from 300 to 10300.
    int devCoins = 0;
    // Read for Clock moves only; a negative value sets the clock back.
    int64_t seconds = 0;
};
Move Look(Keys keys, double t, std::vector<AdvertFor> rewards = {}, int devCoins = 0) {
    return {Move::Look, keys, t, std::move(rewards), devCoins, 0};
}
// The time is left at 0 because it is not read: Problems takes the length of the ended run from
// its last look.
Move Restart(Keys keys) {
    return {Move::Restart, keys, 0, {}, 0, 0};
}
Move ClockBy(int64_t seconds, double t) {
    return {Move::Clock, {}, t, {}, 0, seconds};
}

// A shop advert's reward: 50 owed, the first step of 12 paid with it, a cool-down begun.
constexpr Keys kShopWatched{
    .balance = 312, .owed = 38, .adverts = 1, .cooling = true, .endAfter = 900};
// Keeps balance and owed adding up to 350, which is 300 and the 50 of the advert. ShopPaid(324) is
// two steps of 12 in and 26 still owed; ShopPaid(350) is all paid, with the cool-down still
// running.
Keys ShopPaid(int32_t balance) {
    Keys keys = kShopWatched;
    keys.balance = balance;
    keys.owed = 350 - balance;
    return keys;
}
// Level 5 won, its continue pressed: 4 owed, the level being left.
constexpr Keys kWon{.won = true};
// The same idea for the 4 coins of level 5: Continuing(300) is the press with all 4 owed,
// Continuing(302) is halfway, and Continuing(304) has nothing owed but is still leaving the level.
Keys Continuing(int32_t balance) {
    return {.won = true, .balance = balance, .owed = 304 - balance, .leaving = 5};
}

// Counts from the first move's keys and feeds the rest in order; the problems found, a line
// each.
std::string Problems(const std::vector<Move>& moves) {
    // The third gift is no multiple of five.
    EconomyRules rules({.hard = {3}, .superHard = {}}, {100, 150, 203}, 0,
                       {.reveal = 50, .remove = 80});
    // The first move only sets the starting point: its keys are used, while its time and rewards
    // are not looked at. The list must not be empty, since front() needs an element.
    rules.Reset(StateOf(moves.front().keys));
    std::string found;
    int64_t runStart = kStart;
    // Kept apart from the run's own time and never put back to 0, so a clock that was set stays
    // set through a restart.
    int64_t moved = 0;
    double last = 0;
    for (size_t i = 1; i < moves.size(); ++i) {
        const Move& move = moves[i];
        std::vector<std::string> problems;
        if (move.act == Move::Look) {
            // The clock is the run's start, plus what it was set by, plus the time in the run.
            // Adding 0.5 rounds to the nearest tick, as the cast cuts off and times such as 0.1
            // are not exact in a double. With the clock set back 3600 s, a look at 2 s reads 3598
            // s before kStart.
            const int64_t now =
                runStart + moved + static_cast<int64_t>(move.t * kTicksPerSecond + 0.5);
            // The clock and the run's time are passed side by side, because they part as soon as
            // the clock is set: payout steps are timed in the run, while the cool-down's end is a
            // date.
            problems =
                rules.Observe(StateOf(move.keys), {now, move.t, move.rewards, move.devCoins});
            last = move.t;
        } else if (move.act == Move::Restart) {
            // The restored state is itself checked against the run that ended, so a problem can
            // come from the restart and not only from the look after it.
            problems = rules.Restart(StateOf(move.keys));
            // The next run's clock goes on from the last look: after a look at 1.5 s and a
            // restart, a look at 0.02 s is 1.52 s after kStart.
            runStart += static_cast<int64_t>(last * kTicksPerSecond);
        } else {
            moved += move.seconds * kTicksPerSecond;
            // The rules are told of the jump itself, in ticks like the clock. This call hands back
            // no problems, so whatever follows from the jump shows up at a later look.
            rules.ClockMoved(move.seconds * kTicksPerSecond, move.t);
        }
        for (const std::string& problem : problems) {
            found += problem + "\n";
        }
    }
    return found;
}

struct Case {
    const char* label;
    std::vector<Move> moves;
    // Matched as a piece of the text, so a case quotes just enough of a message to tell it from
    // the others. Rewording a message in the rules means changing the cases that quote it.
    const char* problem;  // a part of a problem found; empty: none
};

// A fault case passes when its problem is among those found, and further problems beside it are
// allowed. A case with no problem is stricter: a single line found fails it.
void Expect(const Case& c) {
    SCOPED_TRACE(c.label);
    const std::string found = Problems(c.moves);
    // The empty case needs its own branch: an empty piece is found in every text, so the search
    // below would pass whatever the rules had reported.
    if (std::string(c.problem).empty()) {
        EXPECT_EQ(found, "");
    } else {
        EXPECT_NE(found.find(c.problem), std::string::npos) << found;
    }
}

// The ledger itself: a step paid twice and owed coins a restart loses are caught where they
// happen, and the same count-up done right, cut by a kill and finished by the next start, is
// not.
TEST(EconomyRulesTest, LedgerCatchesAStepPaidTwiceAndCoinsARestartLoses) {
    // The sum of balance and owed gives the faults away. Paid twice: 303 and 2 make 305, where 300
    // and a payout of 4 allow 304, so 1 too many. Lost: the restart still holds 302 and 2, but the
    // next look has 302 and nothing owed, so 2 are gone.
    const Case cases[] = {
        {"a continue cut by a kill, its rest paid by the next start, which leaves the level",
         {Look(kWon, 0), Look(Continuing(300), 0), Look(Continuing(301), 1.4),
          Look(Continuing(302), 1.5), Restart(Continuing(302)),
          Look({.level = 6, .balance = 304}, 0.02)},
         ""},
        {"a step paid into the balance twice",
         {Look(kWon, 0), Look(Continuing(300), 0), Look(Continuing(301), 1.4),
          Look({.won = true, .balance = 303, .owed = 2, .leaving = 5}, 1.5)},
         "1 coin too many"},
        {"a restart that loses the coins owed",
         {Look(kWon, 0), Look(Continuing(300), 0), Look(Continuing(302), 1.5),
          Restart(Continuing(302)), Look({.level = 6, .balance = 302}, 0.02)},
         "2 coins lost"},
    };
    for (const Case& c : cases) {
        Expect(c);
    }
}

// Coins are checked in two ways. The sum alone misses a shop step taken from owed twice, as 336
// and 14 still make 350; the time gives it away, with one step due 0.1 s after the reward and two
// taken. The step of 13 hides the same way, with 313 and 37.
TEST(EconomyRulesTest, PassWhatTheGameDoesAndCatchEachFault) {
    // A late advert reward raises a level's payout rather than adding to it. Level 5 is worth 20
    // with an advert and its continue paid 4, so 16 are due: 304 becomes 308 with 12 owed, then
    // 320. Those 16 are the coins lost in the case that tops up nothing. The gift of 203 comes as
    // five steps of 40, up to 500, and then the 3 left over.
    const Case cases[] = {
        // What the game does.
        {"a shop advert counted in from owed, then its cool-down run out",
         {Look({}, 0), Look(kShopWatched, 0, {kShop}), Look(ShopPaid(324), 0.1),
          Look(ShopPaid(348), 0.3), Look(ShopPaid(350), 0.4),
          Look({.balance = 350, .adverts = 1}, 899.5)},
         ""},
        {"a continue owed at the press, counted in from 1.2 s, then the next level",
         {Look(kWon, 0), Look(Continuing(300), 0), Look(Continuing(301), 1.4),
          Look(Continuing(304), 1.8), Look({.level = 6, .balance = 304}, 2.5)},
         ""},
        {"a kill that loses the press just before it: the win screen again",
         {Look(kWon, 0), Look(Continuing(300), 0), Restart(kWon), Look(kWon, 0.02)},
         ""},
        {"a kill before the start's first commit: still owed, paid by the start after",
         {Look(kWon, 0), Look(Continuing(302), 1.5), Restart(Continuing(302)),
          Restart(Continuing(302)), Look({.level = 6, .balance = 304}, 0.02)},
         ""},
        {"a kill that loses the advert watched just before it",
         {Look({}, 0), Look(kShopWatched, 0, {kShop}), Restart({})},
         ""},
        {"a hard level's reward after an advert watched on the win screen",
         {Look({.level = 3, .won = true}, 0),
          Look({.level = 3,
                .won = true,
                .owed = 36,
                .leaving = 3,
                .adverts = 1,
                .placement = "Winscreen"},
               0.1, {WinScreen(3)}),
          Look({.level = 3, .won = true, .balance = 306, .owed = 30, .leaving = 3, .adverts = 1},
               1.7),
          Look({.level = 4, .balance = 336, .adverts = 1}, 4)},
         ""},
        {"a reward that comes after the continue tops the level up to 20",
         {Look(kWon, 0), Look(Continuing(300), 0.1), Look(Continuing(304), 2),
          Look({.won = true, .balance = 308, .owed = 12, .leaving = 5, .adverts = 1}, 2.1,
               {WinScreen(5)}),
          Look({.won = true, .balance = 320, .leaving = 5, .adverts = 1}, 2.5)},
         ""},
        {"a reward that comes after the level moved on tops it up there",
         {Look(kWon, 0), Look(Continuing(300), 0), Look({.level = 6, .balance = 304}, 3),
          Look({.level = 6, .balance = 308, .owed = 12, .adverts = 1}, 3.1, {WinScreen(5)}),
          Look({.level = 6, .balance = 320, .adverts = 1}, 3.5)},
         ""},
        {"a gift of 100 owed at its collect, in five steps from 2.1 s",
         {Look({}, 0), Look({.owed = 100, .gifts = 1}, 0.1),
          Look({.balance = 320, .owed = 80, .gifts = 1}, 2.2),
          Look({.balance = 360, .owed = 40, .gifts = 1}, 2.4),
          Look({.balance = 400, .gifts = 1}, 2.8)},
         ""},
        {"the third gift of 203 with its rest after the fifth step",
         {Look({.gifts = 2}, 0), Look({.owed = 203, .gifts = 3}, 0.1),
          Look({.balance = 500, .owed = 3, .gifts = 3}, 2.6),
          Look({.balance = 503, .gifts = 3}, 2.7)},
         ""},
        {"a gift cut short by a kill, its rest paid by the next start",
         {Look({}, 0), Look({.owed = 100, .gifts = 1}, 0.1),
          Look({.balance = 340, .owed = 60, .gifts = 1}, 2.3),
          Restart({.balance = 340, .owed = 60, .gifts = 1}), Look({.balance = 400, .gifts = 1}, 5)},
         ""},
        {"the clock set back an hour while the offer cools down",
         {Look({}, 0), Look(kShopWatched, 0, {kShop}), ClockBy(-3600, 1), Look(ShopPaid(350), 2)},
         ""},
        {"a paid reveal, and the remove once on the level",
         {Look({}, 0), Look({.balance = 250}, 1), Look({.balance = 170, .removeUsed = true}, 2)},
         ""},
        {"a free reveal, from the tutorial or a free use",
         {Look({.freeUses = 2}, 0), Look({.freeUses = 1}, 1)},
         ""},
        {"the tester's coins", {Look({}, 0), Look({.balance = 10300}, 1, {}, 1)}, ""},

        // Coins.
        {"a shop step moved from owed twice",
         {Look({}, 0), Look(kShopWatched, 0, {kShop}), Look(ShopPaid(336), 0.1),
          Look(ShopPaid(350), 0.2)},
         "which no steps of the payouts counting in explain"},
        {"a shop step of 13",
         {Look({}, 0),
          Look({.balance = 313, .owed = 37, .adverts = 1, .cooling = true, .endAfter = 900}, 0,
               {kShop})},
         "which no steps of the payouts counting in explain"},
        {"a shop advert not paid in full a second after",
         {Look({}, 0), Look(kShopWatched, 0, {kShop}), Look(kShopWatched, 1.5)},
         "not paid in full a second after"},
        {"a payout owed twice",
         {Look(kWon, 0), Look({.won = true, .owed = 8, .leaving = 5}, 0)},
         "4 coins too many"},
        {"coins owed below 0",
         {Look({}, 0), Look({.balance = 301, .owed = -1}, 1)},
         "CoinsOwed is -1, below 0"},
        {"a continue's first step before 1.2 s",
         {Look(kWon, 0), Look(Continuing(300), 0), Look(Continuing(301), 0.5)},
         "which no steps of the payouts counting in explain"},
        {"the level moved on before its coins were in",
         {Look(kWon, 0), Look(Continuing(300), 0),
          Look({.level = 6, .balance = 302, .owed = 2}, 2)},
         "moved on from 5 before its payout was counted in"},
        {"a start that leaves the coins owed",
         {Look(kWon, 0), Look(Continuing(302), 1.5), Restart(Continuing(302)),
          Look({.level = 6, .balance = 302, .owed = 2}, 0.02)},
         "the start left 2 coins owed"},
        {"a restored balance no commit of the run had",
         {Look(kWon, 0), Look(Continuing(300), 0),
          Restart({.won = true, .balance = 310, .owed = 4, .leaving = 5})},
         "follows from no state of the run"},

        // A level's payout: once, on a won level, never offered again.
        {"a second continue for a level being left pays",
         {Look(Continuing(304), 0),
          Look({.won = true, .balance = 304, .owed = 4, .leaving = 5}, 1)},
         "4 coins too many"},
        {"the win screen offered again after the payout was decided",
         {Look(kWon, 0), Look(Continuing(302), 1.5), Restart(Continuing(302)),
          Look({.won = true, .balance = 304}, 0.02)},
         "its win screen is offered again"},
        {"a start that stays on a level being left",
         {Look(kWon, 0), Look(Continuing(304), 2), Restart(Continuing(304)),
          Look(Continuing(304), 0.02)},
         "the start stayed on level 5"},
        {"a payout decided on a level not won",
         {Look({}, 0), Look({.owed = 4, .leaving = 5}, 0)},
         "decided while it is not won"},
        {"LevelBeingLeft naming another level",
         {Look(kWon, 0), Look({.won = true, .owed = 4, .leaving = 4}, 0)},
         "LevelBeingLeft is 4 on level 5"},
        {"a reward after the continue that tops up nothing",
         {Look(kWon, 0), Look(Continuing(300), 0.1), Look(Continuing(304), 2),
          Look({.won = true, .balance = 304, .leaving = 5, .adverts = 1}, 2.1, {WinScreen(5)})},
         "16 coins lost"},
        {"a reward for a level whose payout this run never decided",
         {Look({.level = 6}, 0),
          Look({.level = 6, .adverts = 1, .placement = "Winscreen"}, 0, {WinScreen(4)})},
         "no payout of that level was decided in this run"},

        // Adverts and the offer.
        {"an advert counted twice",
         {Look({}, 0),
          Look({.balance = 312, .owed = 38, .adverts = 2, .cooling = true, .endAfter = 900}, 0,
               {kShop})},
         "ad_rewarded_viewed rose by 2, with 1"},
        {"a shop advert that starts no cool-down",
         {Look({}, 0), Look({.balance = 312, .owed = 38, .adverts = 1}, 0, {kShop})},
         "started no cool-down"},
        {"a cool-down of 16 minutes",
         {Look({}, 0),
          Look({.balance = 312, .owed = 38, .adverts = 1, .cooling = true, .endAfter = 960}, 0,
               {kShop})},
         "not 15 minutes ahead"},
        {"a cool-down that ends but keeps its end",
         {Look({}, 0), Look(kShopWatched, 0, {kShop}),
          Look({.balance = 350, .adverts = 1, .endAfter = 900}, 900)},
         "left ShopRewordTimeBlockFinish"},
        {"the timer still on three seconds after the end",
         {Look({}, 0), Look(kShopWatched, 0, {kShop}), Look(ShopPaid(350), 903)},
         "still \"true\" 3 s after"},
        {"a shop advert while the offer cools down",
         {Look({.balance = 350, .adverts = 1, .cooling = true, .endAfter = 900}, 0),
          Look({.balance = 362, .owed = 38, .adverts = 2, .cooling = true, .endAfter = 900}, 0,
               {kShop})},
         "while the offer cooled down"},

        // Boosters.
        {"a reveal charged while a free use was left",
         {Look({.freeUses = 1}, 0), Look({.balance = 250, .freeUses = 1}, 1)},
         "50 coins lost"},
        {"a reveal charged while it is locked",
         {Look({.unlocked = false}, 0), Look({.balance = 250, .unlocked = false}, 1)},
         "50 coins lost"},
        {"the remove charged again on a level where it was used",
         {Look({.removeUsed = true}, 0), Look({.balance = 220, .removeUsed = true}, 1)},
         "80 coins lost"},
        {"a free use that comes back",
         {Look({.freeUses = 1}, 0), Look({.freeUses = 2}, 1)},
         "free booster uses rose"},

        // Welcome-back gifts.
        {"a gift paid twice",
         {Look({}, 0), Look({.owed = 100, .gifts = 1}, 0.1), Look({.balance = 500, .gifts = 1}, 3)},
         "100 coins too many"},
        {"coins with no gift collected",
         {Look({}, 0), Look({.balance = 320}, 3)},
         "20 coins too many"},
        {"a gift not paid in full",
         {Look({}, 0), Look({.owed = 100, .gifts = 1}, 0.1),
          Look({.balance = 320, .owed = 80, .gifts = 1}, 2.2),
          Look({.balance = 320, .owed = 80, .gifts = 1}, 3.5)},
         "welcome-back gift was not paid in full"},
        {"two gifts in one run",
         {Look({}, 0), Look({.owed = 100, .gifts = 1}, 0.1), Look({.balance = 400, .gifts = 1}, 3),
          Look({.balance = 400, .owed = 150, .gifts = 2}, 3.5)},
         "a second welcome-back gift was collected in one run"},
        {"a fourth gift", {Look({.gifts = 3}, 0), Look({.gifts = 4}, 0.1)}, "rose past three"},
        {"the gifts counted back",
         {Look({.gifts = 2}, 0), Look({.gifts = 1}, 0.1)},
         "NumWelcomeBack went down from 2 to 1"},
    };
    // Problems makes new rules for each case, so no case depends on another and one can be added
    // anywhere in the table. The checks do not stop the test, so one run shows every case that
    // fails.
    for (const Case& c : cases) {
        Expect(c);
    }
}

// Which rewards reach the game, from the service's events: an advert on screen pays at its
// first report, a late one after its close unless another advert was shown in between.
TEST(EconomyRulesTest, AdvertRewardsFollowTheServicesReports) {
    struct AdvertCase {
        const char* label;
        // "ad" events' steps; "seen": a state read after a command; "late" and "now": the
        // commands from here end an advert with its reward after the close, or before it.
        std::vector<const char*> events;
        // Counted over the whole list of events, not per advert, since the rewards are taken once
        // at the end.
        size_t reached;  // rewards that reached the game
    };
    // Where two adverts are shown, the one reward that counts is the second advert's own. In the
    // last case the second is closed early and the report after it finds nothing to pay, though
    // the same late report does pay when no other advert came between.
    const AdvertCase cases[] = {
        {"watched once", {"show", "seen", "rewarded", "dismissed"}, 1},
        {"watched and reported twice", {"show", "seen", "rewarded", "rewarded", "dismissed"}, 1},
        {"closed early", {"show", "seen", "dismissed"}, 0},
        {"failing to show", {"show", "failed-to-show", "seen", "rewarded"}, 0},
        {"watched, its reward after the close",
         {"show", "seen", "late", "dismissed", "rewarded"},
         1},
        {"a late reward after the next advert was shown",
         {"show", "seen", "late", "dismissed", "now", "show", "seen", "rewarded", "dismissed"},
         1},
        {"a late reward whose next advert was closed early",
         {"show", "seen", "late", "dismissed", "now", "show", "seen", "dismissed", "rewarded"},
         0},
    };
    for (const AdvertCase& c : cases) {
        SCOPED_TRACE(c.label);
        // New for each case, because what a report means depends on the events before it, and an
        // advert left open by one case would change the next.
        AdvertRewards rewards;
        for (const char* step : c.events) {
            // Wrapped in a string because comparing two char pointers with == compares addresses,
            // not letters.
            if (std::string(step) == "seen") {
                // The events carry no placement or level, so the reward has to get them from this
                // state. Level 7 and the win screen both differ from the defaults in Keys, so a
                // reward built from the defaults would fail the check at the end.
                rewards.Seen(StateOf({.level = 7, .placement = "Winscreen"}));
            } else if (std::string(step) == "late" || std::string(step) == "now") {
                // The setting holds until the next such step: "late" turns it on for the adverts
                // that follow and "now" turns it off again.
                rewards.ExpectLate(std::string(step) == "late");
            } else {
                // Any other word is passed on as an event, so a misspelt "seen" or "late" would
                // end up here and not be refused by the test.
                rewards.Event(step);
            }
        }
        // Taken once and kept, so that the count and the contents are checked on the same list.
        const std::vector<AdvertFor> reached = rewards.Take();
        EXPECT_EQ(reached.size(), c.reached);
        for (const AdvertFor& advert : reached) {
            // Checked besides the count, since a reward credited to the wrong level or placement
            // would still give the right number.
            EXPECT_EQ(advert, WinScreen(7));
        }
    }
}

}  // namespace
}  // namespace lumika::testing
