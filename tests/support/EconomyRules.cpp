/*
 * Checks a run's coins against the game's rules by comparing each saved state with the one before
 * it. AdvertRewards turns advert events into rewards with a placement and a level. EconomyRules
 * keeps the run's states as steps in run_: Observe appends one, with a ledger of coins granted and
 * the accounts, which are the sets of payouts that could still be counting in. Restart searches
 * run_ backwards for a state the restored store can follow from, then begins a new run. Both share
 * the same checks and Follow, but a restart has no frame time or clock, so the limits that need
 * them are skipped.
 */
#include "support/EconomyRules.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "state/GameDates.h"

namespace lumika {

namespace {

constexpr int64_t kSecond = kTicksPerSecond;
// Kept in clock ticks, as it is added straight to the local time a sighting carries.
constexpr int64_t kCoolDown = 15 * kTicksPerMinute;
// The timer ticks once a second, so it may see the clock past the end a second late; a
// frame either way for rounding.
constexpr double kTickGrace = 1.0 + 2.0 / 60;
// The value the block end must hold once a cool-down is over. A change to this value needs no shop
// advert to explain it.
constexpr const char* kNoBlock = "2000-01-01 01:00:00";
// What "ShopRewordTimeBlockFinish" reads as while missing.
constexpr const char* kMissingBlock = "2000-12-16";
// The shortest time between two steps of a count-up: the continues', the shop's and the
// top-up's parts come 0.1 s apart (the yellow continue's 0.18 s on hard levels), the reward's
// 0.2 s. A continue's first step comes 1.2 s after the press (the white one's 1.7 s), the
// reward's 1.5 s after the advert.
constexpr double kStepGap = 0.1;
// The gaps are lower bounds, used to work out the most steps a payout can have made. A plain
// level's reward has seven steps, so its last comes no sooner than 6 x 0.2 = 1.2 s after its
// first.
constexpr double kRewardStepGap = 0.2;
// The delays sit 0.01 s below the real ones, so that rounding in frame times does not make a step
// that came on time look too early.
constexpr double kContinueDelay = 1.19;
constexpr double kRewardDelay = 1.49;
// The shop's and the top-up's count-ups begin with the reward and are over within a second.
constexpr double kQuickPaidBy = 1.0;
// A welcome-back gift's first step comes 2.13 s after the collect and its last (the rest of
// five parts) 0.5 s later.
constexpr double kGiftDelay = 2.12;
// The last step is due at about 2.13 + 0.5 = 2.63 s, which leaves over half a second of room
// before a gift counts as late.
constexpr double kGiftPaidBy = 3.2;
constexpr int32_t kGiftCount = 3;
constexpr int32_t kShopAdvertCoins = 50;
// Far more ways to explain a balance than any run needs; past it the rules stay sound but
// may miss a fault.
constexpr size_t kMostAccounts = 256;

bool Contains(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Splits an amount into equal parts and a last step with the rest: 50 in 4 parts gives 12, 12, 12,
// 12 and 2. The steps add up to the amount whatever the rounding, and `parts` must not be 0.
std::vector<int32_t> Steps(int32_t amount, int parts) {
    std::vector<int32_t> steps(static_cast<size_t>(parts), amount / parts);
    steps.push_back(amount - amount / parts * parts);
    // Zero steps go, since a payout is done when its count of paid steps reaches the size of the
    // list. An even split has no rest step, and 3 coins in 5 parts become the single step 3.
    std::erase(steps, 0);
    return steps;
}

// The coins the first `paid` steps pay.
int64_t Total(const EconomyRules::Running& running, size_t paid) {
    int64_t sum = 0;
    for (size_t i = 0; i < paid; ++i) {
        sum += running.steps[i];
    }
    return sum;
}

// The coins of a payout still owed. The sum of this over the payouts counting in is what CoinsOwed
// has to show.
int64_t Left(const EconomyRules::Running& running) {
    return Total(running, running.steps.size()) - Total(running, running.paid);
}

// How many steps a payout can have paid by frame time `now`.
size_t MostPaid(const EconomyRules::Running& running, double now) {
    if (now < running.earliest) {
        return 0;
    }
    const double gap = running.kind == PayoutKind::Reward ? kRewardStepGap : kStepGap;
    // The first step falls on `earliest` itself, hence the 1. With `earliest` 11.19 and a gap of
    // 0.1, a frame at 11.45 allows 1 + floor(2.6) = 3 steps. The 1e-6 keeps a step due exactly now
    // from being lost to floating-point rounding.
    const double steps = 1 + std::floor((now - running.earliest) / gap + 1e-6);
    return std::min(running.steps.size(), static_cast<size_t>(steps));
}

std::string Describe(const std::vector<EconomyRules::Account>& accounts) {
    // No accounts, or a single one with nothing running, both mean that no payout was counting in.
    if (accounts.empty() || (accounts.size() == 1 && accounts.front().running.empty())) {
        return "nothing";
    }
    std::string text;
    for (const EconomyRules::Account& account : accounts) {
        text += text.empty() ? "" : "; or ";
        std::string ways;
        for (const EconomyRules::Running& running : account.running) {
            ways += ways.empty() ? "" : ", ";
            ways += std::string(PayoutName(running.kind)) + " " +
                    std::to_string(Total(running, running.paid)) + " of " +
                    std::to_string(Total(running, running.steps.size()));
        }
        text += ways.empty() ? "nothing" : ways;
        // Up to 256 accounts may be listed, so the text is cut once it has passed 400 characters;
        // it can end somewhat longer than that.
        if (text.size() > 400) {
            return text + " …";
        }
    }
    return text;
}

std::string Coins(int64_t coins) {
    return std::to_string(coins) + (coins == 1 ? " coin" : " coins");
}

std::string Seconds(int64_t ticks) {
    return std::to_string(ticks / kSecond) + " s";
}

// Copies out the fields the rules compare, so that a step holds plain values and the checks need
// not look up keys again. A rule about another key needs a field here first.
EconomyRules::View ViewOf(const SavedState& state) {
    EconomyRules::View view;
    view.empty = state.empty();
    view.level = IntOf(state, "LevelNumberSaved");
    view.balance = IntOf(state, "BalanceCoins");
    view.owed = IntOf(state, "CoinsOwed");
    view.leaving = IntOf(state, "LevelBeingLeft");
    view.adverts = IntOf(state, "ad_rewarded_viewed");
    view.won = TextOf(state, "IsLevelCompleted") == "true";
    view.coolingDown = TextOf(state, "Event_rewarded_ad_timer") == "true";
    view.gifts = IntOf(state, "NumWelcomeBack");
    // A missing key gets a fixed text, so two states without it compare as equal and the first
    // real write shows up as a change of the block end.
    view.blockEnd = state.contains("ShopRewordTimeBlockFinish")
                        ? TextOf(state, "ShopRewordTimeBlockFinish")
                        : kMissingBlock;
    view.revealUnlocked = TextOf(state, "IsTutorRevealCompleted") == "true";
    view.removeUnlocked = TextOf(state, "IsTutorRemoveBoosterCompleted") == "true";
    view.removeUsed = TextOf(state, "IsRemoveBoosterUsed") == "true";
    view.freeReveal = IntOf(state, "FreeRevealBoosterLeft");
    view.freeRemove = IntOf(state, "FreeRemoveBoosterLeft");
    return view;
}

// Sums the counters that Follow fills in its outcome. The cool-down and restored counters are
// raised directly in Observe and Restart and are not added here; a new counter set by Follow has
// to be.
void Add(EconomyRules::Counts& to, const EconomyRules::Counts& more) {
    to.shopAdverts += more.shopAdverts;
    to.winScreenAdverts += more.winScreenAdverts;
    to.shopPayouts += more.shopPayouts;
    to.continues += more.continues;
    to.rewards += more.rewards;
    to.topUps += more.topUps;
    to.leftAtStart += more.leftAtStart;
    to.gifts += more.gifts;
    to.devCoins += more.devCoins;
}

}  // namespace

const char* PayoutName(PayoutKind kind) {
    switch (kind) {
        case PayoutKind::Continue:
            return "continue";
        case PayoutKind::Reward:
            return "reward";
        case PayoutKind::ShopAdvert:
            return "shop advert";
        case PayoutKind::Gift:
            return "welcome-back gift";
        case PayoutKind::TopUp:
            return "top-up";
    }
    return "?";
}

// The steps a payout is made in, sized by the level's difficulty. They are rebuilt from the kind
// and level when needed, so the level given must be the one the payout is for, not the one on
// screen by now.
std::vector<int32_t> PayoutSteps(PayoutKind kind, const LevelDifficulties& levels, int32_t level) {
    const bool hard = Contains(levels.hard, level);
    // A level found in both lists counts as hard.
    const bool superHard = !hard && Contains(levels.superHard, level);
    const int32_t continueCoins = hard ? 12 : superHard ? 20 : 4;
    const int32_t rewardCoins = hard ? 36 : superHard ? 60 : 20;
    switch (kind) {
        case PayoutKind::Continue:
            return Steps(continueCoins, 4);
        case PayoutKind::Reward:
            return Steps(rewardCoins, 6);
        case PayoutKind::ShopAdvert:
            return Steps(kShopAdvertCoins, 4);
        case PayoutKind::TopUp:
            // The difference between reward and continue: 16, 24 or 40 coins on plain, hard and
            // super hard levels. A continue with its top-up therefore comes to exactly the reward,
            // which Follow relies on when it cannot tell the two apart.
            return Steps(rewardCoins - continueCoins, 4);
        case PayoutKind::Gift:
            // A gift's size depends on how many were collected before, not on a level, so this
            // function cannot know it.
            return {};  // GiftSteps
    }
    return {};
}

std::vector<int32_t> GiftSteps(int32_t gift) {
    return Steps(gift, 5);
}

// An advert on screen reports its reward before it closes; a late one after, and it pays if
// no other advert was shown in between.
void AdvertRewards::Event(std::string_view step) {
    if (step == "show") {
        // A new advert ends the wait for a late reward: from here on a report belongs to the
        // advert now showing. The one given up is counted.
        if (late_) {
            ++lateDropped_;
            late_.reset();
        }
        // What the advert is for is not known yet; the next state passed to Seen fills it in.
        showing_ = Shown{};
    } else if (step == "rewarded") {
        if (showing_) {
            // One advert pays once. A repeated report is counted but adds nothing to the rewards.
            if (showing_->rewarded) {
                ++doubleReports_;
                return;
            }
            showing_->rewarded = true;
            // If no state was seen since the advert was shown, the newest one from before stands
            // in for what it was for.
            reached_.push_back(showing_->ticketKnown ? showing_->ticket : lastSeen_);
        } else if (late_) {
            reached_.push_back(*late_);
            late_.reset();
            ++lateRewards_;
        }
    } else if (step == "dismissed") {
        // Remembered only when a late reward is expected and none has come; otherwise a report
        // after the close is ignored.
        if (showing_ && !showing_->rewarded && expectLate_) {
            late_ = showing_->ticketKnown ? showing_->ticket : lastSeen_;
        }
        showing_.reset();
    } else if (step == "failed-to-show") {
        showing_.reset();
    }
}

// Takes the placement and level from a state. The first state after "show" fixes what the advert
// is for, and later ones only move lastSeen_, so a level change while the advert is up does not
// change whom the reward is for.
void AdvertRewards::Seen(const SavedState& state) {
    lastSeen_ = {TextOf(state, "ad_rewarded_viewed_placement"), IntOf(state, "LevelNumberSaved")};
    if (showing_ && !showing_->ticketKnown) {
        showing_->ticket = lastSeen_;
        showing_->ticketKnown = true;
    }
}

// Hands over the rewards collected so far and leaves the list empty, so that a reward is not given
// out twice.
std::vector<AdvertFor> AdvertRewards::Take() {
    return std::exchange(reached_, {});
}

// Forgets adverts under way and rewards not yet taken. lastSeen_ and the counters of late, dropped
// and double reports stay as they are.
void AdvertRewards::Clear() {
    showing_.reset();
    late_.reset();
    reached_.clear();
    expectLate_ = false;
}

EconomyRules::EconomyRules(LevelDifficulties levels, WelcomeGifts gifts, int64_t clockSlack,
                           BoosterPrices prices)
    : levels_(std::move(levels)), gifts_(gifts), clockSlack_(clockSlack), prices_(prices) {
    // Gives run_ its first step. The other methods read run_.front() and run_.back() without
    // asking, so run_ must hold at least one step from here on.
    Reset({});
}

// The full value of a payout, as the sum of its steps. It is 0 for a gift, whose steps do not come
// from PayoutSteps.
int32_t EconomyRules::Worth(PayoutKind kind, int32_t level) const {
    int32_t sum = 0;
    for (const int32_t step : PayoutSteps(kind, levels_, level)) {
        sum += step;
    }
    return sum;
}

// The first step of a run. Coins still owed are part of the ledger, but no account stands for
// them: with runStart set, Follow expects the start to settle them at once.
EconomyRules::Step EconomyRules::StartOfRun(const View& view) const {
    Step start;
    start.view = view;
    start.ledger = int64_t{view.balance} + view.owed;
    start.accounts = {Account{}};
    start.runStart = true;
    return start;
}

// Takes a state as given, with nothing known of how it came about. Clearing runStart drops the
// demand that owed coins are settled at once, and `unknown` excuses a cool-down already under way.
void EconomyRules::Reset(const SavedState& state) {
    run_ = {StartOfRun(ViewOf(state))};
    run_.front().runStart = false;
    run_.front().unknown = true;
    lastClockMove_.reset();
    giftInRun_ = false;
}

// Adds a move of the clock to the newest step, negative when it is set back. It has to be called
// before the state that follows the move is observed, since Observe copies both sums into the next
// step.
void EconomyRules::ClockMoved(int64_t ticks, double frameTime) {
    Step& last = run_.back();
    last.movedSinceEnd += ticks;
    last.movedInRun += ticks;
    lastClockMove_ = frameTime;
}

// Names each kind still owing coins once. Where several accounts fit, only the first is read, so
// this is one possible answer and not a proven one.
std::vector<PayoutKind> EconomyRules::Counting() const {
    std::vector<PayoutKind> kinds;
    for (const Running& running : run_.back().accounts.front().running) {
        if (Left(running) > 0 &&
            std::find(kinds.begin(), kinds.end(), running.kind) == kinds.end()) {
            kinds.push_back(running.kind);
        }
    }
    return kinds;
}

// Checks the next state of the run against the last and returns what breaks the rules. States must
// come in order, with the rewards and the tester's coins that reached the game since the one
// before. The new step is kept even when problems were found.
std::vector<std::string> EconomyRules::Observe(const SavedState& state, const Sighting& sighting) {
    if (run_.front().view.empty) {
        Reset(state);  // the first state of a new store
        return {};
    }
    const Step& last = run_.back();
    Step next;
    next.view = ViewOf(state);
    next.frameTime = sighting.frameTime;
    next.rewards = sighting.rewards;
    next.devCoins = sighting.devCoins;
    std::vector<std::string> problems;
    const Context context{&sighting,         last.frameTime, &sighting.rewards,
                          sighting.devCoins, true,           run_.size() == 1 && run_[0].unknown};
    // These checks only add to the list; none of them stops the next, and Follow still runs after
    // them.
    OfferProblems(last.view, next.view, context, last, problems);
    GiftProblems(last.view, next.view, problems);
    LeavingProblems(last.view, next.view, problems);
    if (next.view.gifts > last.view.gifts) {
        if (giftInRun_) {
            problems.push_back("a second welcome-back gift was collected in one run");
        }
        giftInRun_ = true;
    }
    // The start goes past a level whose payout an earlier run decided, on its first frame.
    const int32_t level = last.view.level;
    // The level was being left already, yet nothing decided in this run accounts for it, so the
    // decision must come from an earlier run.
    const bool leftEarlier = level >= 1 && last.view.leaving == level &&
                             std::none_of(last.decided.begin(), last.decided.end(),
                                          [level](const Decided& d) { return d.level == level; });
    if (leftEarlier && !run_.front().unknown && sighting.frameTime > 0 &&
        next.view.level == level) {
        problems.push_back("the start stayed on level " + std::to_string(level) +
                           ", whose payout was decided before the game stopped; it goes on to "
                           "the next level");
    }
    // Follow carries the ledger, the possible accounts and the decided levels forward. Its counts
    // are added only when it could explain the change.
    if (std::optional<Outcome> outcome = Follow(last, next.view, context, problems)) {
        next.ledger = outcome->ledger;
        next.accounts = std::move(outcome->accounts);
        next.decided = std::move(outcome->decided);
        Add(counts_, outcome->counted);
    } else {
        // Counted on from the state as it is, so one fault is reported once.
        next.ledger = int64_t{next.view.balance} + next.view.owed;
        next.accounts = {Account{}};
        next.decided = last.decided;
    }
    if (!last.view.coolingDown && next.view.coolingDown) {
        ++counts_.coolDownsStarted;
    } else if (last.view.coolingDown && !next.view.coolingDown) {
        ++counts_.coolDownsEnded;
    }
    // The clock's moves are summed from the last write of the block end, as that end was worked
    // out from the clock of that moment. A new write starts the sum again and makes it reliable.
    const bool endWritten = next.view.blockEnd != last.view.blockEnd;
    next.movedSinceEnd = endWritten ? 0 : last.movedSinceEnd;
    next.endKnown = endWritten || last.endKnown;
    next.movedInRun = last.movedInRun;
    // The append comes after the last use of `last`, which refers to an element of run_ and may
    // not stay valid when run_ grows.
    run_.push_back(std::move(next));
    return problems;
}

// Checks the store as it came back after the game was stopped. `rewards` and `devCoins` are those
// that reached the game after the last observed state. Whatever the result, a new run begins from
// the restored state.
std::vector<std::string> EconomyRules::Restart(const SavedState& restored,
                                               const std::vector<AdvertFor>& rewards,
                                               int devCoins) {
    const View view = ViewOf(restored);
    std::vector<std::string> problems;
    if (view.empty) {
        // An empty store is fine only if the run itself began with one, as then nothing may have
        // been committed.
        if (!run_.front().view.empty) {
            problems.push_back("the store came back empty");
        }
        Reset(restored);
        return problems;
    }
    // The store holds the last commit, which follows from some state read in the run: the one
    // before changes still pending were lost, or one before the frames that made it. What
    // reached the game after that state is what the states after it saw, and then `rewards`.
    std::vector<std::string> first;
    const Step* from = nullptr;
    std::optional<Outcome> found;
    // Searches from the newest state back, so the match found is the one that loses the least. An
    // empty first state is accepted without checks.
    for (size_t i = run_.size(); i-- > 0;) {
        if (run_[i].view.empty) {
            from = &run_[i];
            break;
        }
        std::vector<AdvertFor> since;
        // The tester's coins from all later states are added up as an upper limit, since some of
        // them may not have reached the store.
        int presses = devCoins;
        for (size_t j = i + 1; j < run_.size(); ++j) {
            since.insert(since.end(), run_[j].rewards.begin(), run_[j].rewards.end());
            presses += run_[j].devCoins;
        }
        since.insert(since.end(), rewards.begin(), rewards.end());
        std::vector<std::string> here;
        // The advert counter tells how many of the later rewards were committed. With 3 rewards
        // since this state and a counter 2 higher, the first 2 are kept and the third was lost
        // with the pending changes.
        const int counted = view.adverts - run_[i].view.adverts;
        if (counted < 0 || static_cast<size_t>(counted) > since.size()) {
            here.push_back("ad_rewarded_viewed went from " + std::to_string(run_[i].view.adverts) +
                           " to " + std::to_string(view.adverts) + ", with " +
                           std::to_string(since.size()) + " rewards that reached the game");
        } else {
            since.resize(static_cast<size_t>(counted));
            // There is no sighting, so the limits on time and clock do not apply, and the tester's
            // coins count as "at most" and not as an exact number.
            const Context context{nullptr, run_[i].frameTime,        &since, presses,
                                  false,   i == 0 && run_[0].unknown};
            OfferProblems(run_[i].view, view, context, run_[i], here);
            GiftProblems(run_[i].view, view, here);
            LeavingProblems(run_[i].view, view, here);
            std::optional<Outcome> outcome = Follow(run_[i], view, context, here);
            // A state qualifies only if no check complained and Follow explained the coins as
            // well.
            if (here.empty() && outcome) {
                from = &run_[i];
                found = std::move(outcome);
                break;
            }
        }
        // Keeps the complaints about the newest state, the first one tried, for the message if no
        // state fits.
        if (first.empty()) {
            first = here.empty() ? std::vector<std::string>{"no payout explains it"} : here;
        }
    }
    if (from == nullptr) {
        problems.push_back("the restored store (balance " + std::to_string(view.balance) +
                           ", owed " + std::to_string(view.owed) + ", adverts " +
                           std::to_string(view.adverts) +
                           ") follows from no state of the run; from the last one seen:");
        for (const std::string& problem : first) {
            problems.push_back("  " + problem);
        }
    } else {
        if (view.owed > 0) {
            ++counts_.restoredOwing;
            if (found) {
                // Each kind is counted once per restart, however many payouts of it were still
                // owing. The first account stands for the others that fit.
                std::array<bool, kPayoutKinds> counting{};
                for (const Running& running : found->accounts.front().running) {
                    counting[static_cast<size_t>(running.kind)] |= Left(running) > 0;
                }
                for (size_t k = 0; k < kPayoutKinds; ++k) {
                    counts_.restoredOwingBy[k] += counting[k] ? 1 : 0;
                }
            }
        }
        counts_.restoredCooling += view.coolingDown ? 1 : 0;
    }
    // The clock's moves since the block end was written carry over to the next run.
    Step start = StartOfRun(view);
    // The sum carries over only if the block end in the store is the one the matching state had.
    // Otherwise endKnown stays unset, and the check for an end too far ahead is left out.
    if (from != nullptr && !from->view.empty && from->view.blockEnd == view.blockEnd) {
        // Adds the moves made after the matching state. If that state had -60 s since the write
        // and in the run, and the run ended at +120 s, the new run begins with -60 + (120 + 60) =
        // 120 s.
        start.movedSinceEnd = from->movedSinceEnd + (run_.back().movedInRun - from->movedInRun);
        start.endKnown = from->endKnown;
    }
    // `from` points into run_, so everything needed from it has to be read before this assignment.
    run_ = {std::move(start)};
    lastClockMove_.reset();
    giftInRun_ = false;
    return problems;
}

// Lists the amounts boosters may have cost between two states. A paid reveal leaves no mark in the
// view, so these are possibilities, and 0 is always among them; Follow tries which one makes the
// ledger come out.
std::vector<int64_t> EconomyRules::BoosterCharges(const View& before, const View& after) const {
    // A paid reveal: unlocked, with no free use left (a use that reveals nothing still costs).
    const bool reveal = before.revealUnlocked && before.freeReveal <= 0;
    // A paid remove: once a level, it turns used without a free use going.
    const bool remove = before.removeUnlocked && !before.removeUsed && after.removeUsed &&
                        after.level == before.level && before.freeRemove <= 0;
    std::vector<int64_t> charges = {0};
    if (reveal) {
        charges.push_back(prices_.reveal);
    }
    if (remove) {
        charges.push_back(prices_.remove);
    }
    // Both can be used between the same two states, so their sum is a case of its own.
    if (reveal && remove) {
        charges.push_back(prices_.reveal + prices_.remove);
    }
    return charges;
}

// The count of gifts may rise by one at most between two states, up to three. From 1 to 2 is fine,
// while 1 to 3, 3 to 4 and 2 to 1 are reported.
void EconomyRules::GiftProblems(const View& before, const View& after,
                                std::vector<std::string>& problems) {
    const std::string change =
        " from " + std::to_string(before.gifts) + " to " + std::to_string(after.gifts);
    if (after.gifts < before.gifts) {
        problems.push_back("NumWelcomeBack went down" + change);
    } else if (after.gifts > before.gifts + 1) {
        problems.push_back("NumWelcomeBack rose by more than one collect," + change);
    } else if (after.gifts > before.gifts && after.gifts > kGiftCount) {
        problems.push_back("NumWelcomeBack rose past three gifts," + change);
    }
}

// "LevelBeingLeft" names the level on screen while its win screen is being left, and only
// the level's raise clears it: a level whose payout was decided is not offered again.
void EconomyRules::LeavingProblems(const View& before, const View& after,
                                   std::vector<std::string>& problems) {
    // Zero means that no level is being left. Another value has to match the level in the same
    // state, so raising the level must also clear or change it.
    if (after.leaving != 0 && after.leaving != after.level) {
        problems.push_back("LevelBeingLeft is " + std::to_string(after.leaving) + " on level " +
                           std::to_string(after.level));
    }
    if (before.level >= 1 && before.leaving == before.level && after.level == before.level &&
        after.leaving != before.level) {
        problems.push_back("LevelBeingLeft was cleared while level " +
                           std::to_string(before.level) +
                           " stays: its payout was decided, and its win screen is offered again");
    }
}

// Checks the free booster uses, the advert counter and the shop offer's cool-down. The coins
// themselves are left to Follow.
void EconomyRules::OfferProblems(const View& before, const View& after, const Context& context,
                                 const Step& last, std::vector<std::string>& problems) const {
    // Free uses of the boosters are only ever used up.
    if (after.freeReveal > before.freeReveal || after.freeRemove > before.freeRemove) {
        problems.push_back("free booster uses rose from " + std::to_string(before.freeReveal) +
                           " and " + std::to_string(before.freeRemove) + " to " +
                           std::to_string(after.freeReveal) + " and " +
                           std::to_string(after.freeRemove));
    }
    // The counter must rise by exactly the number of rewards that reached the game. Restart has
    // already cut its list to the counter's rise, so there the two agree.
    const int counted = after.adverts - before.adverts;
    const size_t reached = context.rewards != nullptr ? context.rewards->size() : 0;
    if (counted < 0) {
        problems.push_back("ad_rewarded_viewed went down from " + std::to_string(before.adverts) +
                           " to " + std::to_string(after.adverts));
    } else if (static_cast<size_t>(counted) != reached) {
        problems.push_back("ad_rewarded_viewed rose by " + std::to_string(counted) + ", with " +
                           std::to_string(reached) + " adverts' rewards reaching the game");
    }
    const bool shopAdvert =
        context.rewards != nullptr &&
        std::any_of(context.rewards->begin(), context.rewards->end(),
                    [](const AdvertFor& advert) { return advert.placement == "Shop"; });
    const auto end = ParseShopDate(after.blockEnd);
    const Sighting* seen = context.sighting;
    if (shopAdvert) {
        if (before.coolingDown) {
            problems.push_back("a shop advert was watched while the offer cooled down");
        }
        if (!after.coolingDown) {
            problems.push_back("a watched shop advert started no cool-down");
        }
        // The end must lie 15 minutes after the local time, up to a second less, with the clock
        // slack on both sides. Without slack, an advert at 12:00:00 allows 12:14:59 to 12:15:00.
        // An end that cannot be read fails too.
        if (seen != nullptr && (!end || *end > seen->localNow + kCoolDown + clockSlack_ ||
                                *end < seen->localNow + kCoolDown - kSecond - clockSlack_)) {
            problems.push_back("a watched shop advert set the cool-down's end to \"" +
                               after.blockEnd + "\", not 15 minutes ahead of " +
                               FormatShopDate(seen->localNow));
        }
    }
    if (before.coolingDown && !after.coolingDown && after.blockEnd != kNoBlock) {
        problems.push_back("the cool-down ended but left ShopRewordTimeBlockFinish \"" +
                           after.blockEnd + "\", not \"" + kNoBlock + "\"");
    }
    // After a reset the state before is not trusted to show how the offer stood, so a cool-down
    // may appear without an advert.
    if (!before.coolingDown && after.coolingDown && !shopAdvert && !context.afterReset) {
        problems.push_back("the offer began to cool down without a shop advert");
    }
    if (after.blockEnd != before.blockEnd && !shopAdvert && after.blockEnd != kNoBlock) {
        problems.push_back("ShopRewordTimeBlockFinish changed from \"" + before.blockEnd +
                           "\" to \"" + after.blockEnd + "\" without a shop advert");
    }
    // What follows compares the end with the current clock, which a restart does not have, and
    // matters only while the offer cools down.
    if (seen == nullptr || !after.coolingDown) {
        return;
    }
    if (!end) {
        problems.push_back("the offer cools down to an end that cannot be read: \"" +
                           after.blockEnd + "\"");
        return;
    }
    const int64_t now = seen->localNow;
    // The clock set back moves the end further ahead by as much.
    const bool written = after.blockEnd != before.blockEnd;
    // With the clock set back 10 minutes after the write, the end may lie 25 minutes ahead. A
    // clock moved forward gives 0, as it only brings the end nearer. If the moves since the write
    // are not known, there is no limit to check.
    const std::optional<int64_t> setBack =
        written         ? std::optional<int64_t>(0)
        : last.endKnown ? std::optional<int64_t>(std::max<int64_t>(0, -last.movedSinceEnd))
                        : std::nullopt;
    if (setBack && *end > now + kCoolDown + *setBack + clockSlack_) {
        problems.push_back(
            "the cool-down's end \"" + after.blockEnd + "\" lies " + Seconds(*end - now) +
            " ahead of the clock (" + FormatShopDate(now) + "), more than 15 minutes" +
            (*setBack > 0 ? " and the " + Seconds(*setBack) + " it was set back" : std::string()));
    }
    // A jump of the clock can put it past the end before the game's timer has ticked, so the flag
    // gets the same grace counted in frame time from the move.
    const bool justMoved = lastClockMove_ && seen->frameTime - *lastClockMove_ <= kTickGrace;
    if (*end + static_cast<int64_t>(kTickGrace * kSecond) + clockSlack_ < now && !justMoved) {
        problems.push_back("Event_rewarded_ad_timer is still \"true\" " + Seconds(now - *end) +
                           " after the cool-down's end \"" + after.blockEnd + "\"");
    }
}

// Explains how the coins went from one state to the next. First it collects what was granted, then
// finds the tester's coins and booster price that make the total fit, then tries which steps can
// have moved coins from owed to balance. Returns nothing, with a problem added, if no explanation
// fits. An outcome can come back along with problems about single rewards.
std::optional<EconomyRules::Outcome> EconomyRules::Follow(
    const Step& from, const View& after, const Context& context,
    std::vector<std::string>& problems) const {
    const View& before = from.view;
    const Sighting* seen = context.sighting;
    const double now = seen != nullptr ? seen->frameTime : 0;
    const int32_t level = before.level;
    const std::string levelName = "level " + std::to_string(level);
    // From below the first level the level start plays level 1: a mend, not a level won.
    const bool raised = after.level == level + 1 && level >= 1;
    const bool sameLevel = after.level == level;
    // A level already being left had its payout decided before, so it must not be decided or
    // granted a second time.
    const bool leftBefore = level >= 1 && before.leaving == level;
    // A continue or the reward chose the level's payout: it is being left, or gone.
    const bool decides =
        level >= 1 && !leftBefore && ((sameLevel && after.leaving == level) || raised);

    Outcome outcome;
    // Works on a copy, so the step it came from stays unchanged and Restart can try it with other
    // rewards.
    outcome.decided = from.decided;
    const auto decided = [&outcome](int32_t which) {
        return std::find_if(outcome.decided.begin(), outcome.decided.end(),
                            [which](const Decided& d) { return d.level == which; });
    };
    // What the rules of the game grant between the two states, and the payouts it begins.
    int64_t grants = 0;
    std::string granted;
    // Keeps the sum and its wording together, so a message about the ledger can show every grant
    // it was worked out from.
    const auto grant = [&](int64_t coins, const std::string& what) {
        grants += coins;
        granted += " + " + std::to_string(coins) + " for " + what;
    };
    std::vector<Running> fresh;
    bool rewardForLevel = false;  // an advert for this level's win screen, not yet chosen
    const std::vector<AdvertFor> none;
    for (const AdvertFor& reward : context.rewards != nullptr ? *context.rewards : none) {
        if (reward.placement == "Shop") {
            grant(kShopAdvertCoins, "a shop advert");
            // `since` is this frame, when the payout was first seen, but `earliest` is the state
            // before, as the reward may have come at any time in between. This errs towards
            // allowing a step.
            fresh.push_back({PayoutKind::ShopAdvert, 0,
                             PayoutSteps(PayoutKind::ShopAdvert, levels_, 0), 0, now,
                             context.before});
            ++outcome.counted.shopAdverts;
            continue;
        }
        if (reward.placement != "Winscreen") {
            problems.push_back("an advert was counted for the placement \"" + reward.placement +
                               "\"");
            continue;
        }
        ++outcome.counted.winScreenAdverts;
        const std::string which = "level " + std::to_string(reward.level);
        // Example for a plain level: the continue decided 4 coins, so the first reward after it
        // grants 20 - 4 = 16 as a top-up. The worth is then 20, and a second reward finds nothing
        // left to add.
        if (const auto chosen = decided(reward.level); chosen != outcome.decided.end()) {
            // After the continue: the level is topped up to the reward; a second reward adds
            // nothing.
            const int32_t worth = Worth(PayoutKind::Reward, reward.level);
            if (chosen->worth < worth) {
                grant(worth - chosen->worth, "the top-up of " + which);
                fresh.push_back({PayoutKind::TopUp, reward.level,
                                 PayoutSteps(PayoutKind::TopUp, levels_, reward.level), 0, now,
                                 context.before});
                chosen->worth = worth;
                ++outcome.counted.topUps;
            }
        } else if (reward.level == level && !leftBefore && before.won) {
            rewardForLevel = true;
        } else {
            problems.push_back("an advert watched for the win screen of " + which +
                               " reached the game, " +
                               (reward.level == level && !leftBefore
                                    ? std::string("which is not won")
                                    : std::string("and no payout of that level was decided in "
                                                  "this run")));
        }
    }
    // The payout of the level, by the continue, or by the reward, which may also have come
    // after the continue.
    std::vector<std::vector<Running>> ways = {{}};
    if (decides) {
        if (!before.won) {
            problems.push_back("the payout of " + levelName + " was decided while it is not won");
        }
        const Running byContinue{PayoutKind::Continue,
                                 level,
                                 PayoutSteps(PayoutKind::Continue, levels_, level),
                                 0,
                                 now,
                                 context.before + kContinueDelay};
        // The reward may have come alone or after a continue between the two states. Both grant
        // the same total, 20 coins on a plain level, so the ledger cannot tell them apart; the
        // pace of the steps can, and both ways are tried.
        if (rewardForLevel) {
            const int32_t worth = Worth(PayoutKind::Reward, level);
            grant(worth, "the reward of " + levelName);
            ways = {{{PayoutKind::Reward, level, PayoutSteps(PayoutKind::Reward, levels_, level), 0,
                      now, context.before + kRewardDelay}},
                    {byContinue,
                     {PayoutKind::TopUp, level, PayoutSteps(PayoutKind::TopUp, levels_, level), 0,
                      now, context.before}}};
            // Records the full worth, so that a later reward for the same level grants no top-up.
            outcome.decided.push_back({level, worth});
            ++outcome.counted.rewards;
        } else {
            const int32_t worth = Worth(PayoutKind::Continue, level);
            grant(worth, "the continue of " + levelName);
            ways = {{byContinue}};
            outcome.decided.push_back({level, worth});
            ++outcome.counted.continues;
        }
    } else if (rewardForLevel) {
        problems.push_back("an advert watched for the win screen of " + levelName +
                           " reached the game, and the level's payout was not decided");
    }
    // The level moved on with a payout this run never decided, which is what the start does for a
    // level left by the run before.
    if (raised && leftBefore &&
        std::none_of(from.decided.begin(), from.decided.end(),
                     [level](const Decided& d) { return d.level == level; })) {
        ++outcome.counted.leftAtStart;
    }
    // The bounds keep the count before the collect between 0 and 2, as it serves as the index into
    // gifts_.
    const bool gift =
        after.gifts == before.gifts + 1 && before.gifts >= 0 && before.gifts < kGiftCount;
    if (gift) {
        const int32_t coins = gifts_[static_cast<size_t>(before.gifts)];
        grant(coins, "a welcome-back gift");
        // Collected since the state before, at the earliest.
        fresh.push_back(
            {PayoutKind::Gift, 0, GiftSteps(coins), 0, now, context.before + kGiftDelay});
        ++outcome.counted.gifts;
    }

    // The ledger: balance and owed together are what was granted, less a booster's price.
    const int64_t actual = int64_t{after.balance} + after.owed;
    const int64_t granting = from.ledger + grants;
    struct Match {
        int presses = 0;
        int64_t charge = 0;
    };
    std::vector<Match> matches;
    const std::vector<int64_t> charges = BoosterCharges(before, after);
    // An observed state knows the exact number of the tester's presses, so one value is tried.
    // After a restart each number from 0 up to the most is possible.
    for (int presses = context.devCoinsAll ? context.devCoinsMost : 0;
         presses <= context.devCoinsMost; ++presses) {
        for (const int64_t charge : charges) {
            // More than one pair can fit, and all of them are kept, since the steps below may rule
            // some out. With a ledger of 100 and a booster price of 30, a total of 70 matches only
            // the pair with that price.
            if (granting + int64_t{kDevCoins} * presses - charge == actual) {
                matches.push_back({presses, charge});
            }
        }
    }
    if (after.owed < 0) {
        problems.push_back("CoinsOwed is " + std::to_string(after.owed) + ", below 0");
    }
    if (matches.empty()) {
        const int64_t expected = granting + int64_t{kDevCoins} * context.devCoinsMost;
        const std::string presses =
            context.devCoinsMost > 0
                ? " + " + std::to_string(int64_t{kDevCoins} * context.devCoinsMost) +
                      " (the tester's coins" + (context.devCoinsAll ? "" : ", at most") + ")"
                : "";
        const std::string how = granted.empty() && presses.empty()
                                    ? ""
                                    : " (" + std::to_string(from.ledger) + granted + presses + ")";
        problems.push_back("BalanceCoins + CoinsOwed is " + std::to_string(after.balance) + " + " +
                           std::to_string(after.owed) + " = " + std::to_string(actual) +
                           ", the ledger's " + std::to_string(expected) + how + ": " +
                           (actual > expected ? Coins(actual - expected) + " too many"
                                              : Coins(expected - actual) + " lost") +
                           (charges.size() > 1 ? " (with or without a booster's price)" : ""));
        return std::nullopt;
    }
    // A start pays what the store owed before anything else can owe.
    if (from.runStart && seen != nullptr && after.owed != 0 && fresh.empty() && !decides) {
        problems.push_back("the start left " + Coins(after.owed) +
                           " owed; it pays what the run before it owed");
        return std::nullopt;
    }
    outcome.ledger = actual;

    // The steps: what moved from owed to the balance is steps the payouts counting in can have
    // paid by now. A start pays at once what the store owed (unless it was killed before that
    // reached the disk).
    std::vector<int64_t> settles = {0};
    // The part of the balance's rise that came from settling the store's debt. A step that is not
    // the start of a run has none.
    if (from.runStart) {
        settles = seen != nullptr ? std::vector<int64_t>{before.owed}
                                  : std::vector<int64_t>{0, before.owed};
    }
    std::vector<Account> out;
    std::optional<Counts> firstCounted;
    std::optional<PayoutKind> late;
    bool levelUnpaid = false;
    for (const Match& match : matches) {
        for (const int64_t settled : settles) {
            // The coins that payout steps must have added: the balance's rise with a booster's
            // price put back, less the tester's coins and the settled debt.
            const int64_t moved = int64_t{after.balance} - before.balance + match.charge -
                                  int64_t{kDevCoins} * match.presses - settled;
            // Owed coins no payout of this run stands for: the store's, not yet settled.
            const int64_t unsettled = from.runStart ? before.owed - settled : 0;
            for (const Account& account : from.accounts) {
                for (const std::vector<Running>& way : ways) {
                    // One candidate: what was counting in before, what began now and one way for
                    // the level's payout.
                    std::vector<Running> running = account.running;
                    running.insert(running.end(), fresh.begin(), fresh.end());
                    running.insert(running.end(), way.begin(), way.end());
                    // Holds, at the same index as `running`, how many steps are tried for each
                    // payout. tryAll fills it and settle reads it.
                    std::vector<size_t> paid(running.size());
                    // Judges one full choice of step counts whose sum already fits. It drops the
                    // choice if a payout is late or the coins left do not match CoinsOwed, and
                    // otherwise keeps it as a possible account.
                    const auto settle = [&] {
                        Account next;
                        Counts counted;
                        int64_t left = 0;
                        for (size_t k = 0; k < running.size(); ++k) {
                            Running r = running[k];
                            r.paid = paid[k];
                            const bool done = r.paid == r.steps.size();
                            if (r.kind == PayoutKind::ShopAdvert || r.kind == PayoutKind::TopUp) {
                                // The first step comes with the reward, the rest soon after.
                                if (seen != nullptr && !done &&
                                    (r.paid == 0 || now - r.since > kQuickPaidBy)) {
                                    // A choice in which nothing was paid yet is just dropped,
                                    // while one paid in part and past its second is remembered as
                                    // the reason for the message.
                                    if (r.paid > 0) {
                                        late = r.kind;
                                    }
                                    return;
                                }
                            } else if (r.kind == PayoutKind::Gift) {
                                if (seen != nullptr && !done && now - r.since > kGiftPaidBy) {
                                    late = r.kind;
                                    return;
                                }
                            } else if (raised && r.level == level && !done) {
                                // The level moves on only once its payout is in.
                                levelUnpaid = true;
                                return;
                            }
                            // A finished payout is left out of the next account, so accounts do
                            // not grow with the length of the run.
                            if (done) {
                                counted.shopPayouts += r.kind == PayoutKind::ShopAdvert ? 1 : 0;
                                continue;
                            }
                            // The rest is added up before the payout is moved into the next
                            // account.
                            left += Left(r);
                            next.running.push_back(std::move(r));
                        }
                        // The balance has been matched by now, and this matches the other half:
                        // what is left of all payouts, with any debt not yet settled, must be
                        // exactly what the state says is owed.
                        if (left + unsettled != after.owed) {
                            return;
                        }
                        // Several choices may hold, but the counts are taken from the first alone,
                        // so that one payout is not counted once for each explanation.
                        if (!firstCounted) {
                            firstCounted = counted;
                        }
                        // Different step choices can lead to the same account. Keeping each once
                        // holds down the work, as each kept account is tried again on the next
                        // state.
                        if (out.size() < kMostAccounts &&
                            std::find(out.begin(), out.end(), next) == out.end()) {
                            out.push_back(std::move(next));
                        }
                    };
                    // Goes through the payouts one by one and tries each number of steps it can
                    // have reached. The lambda takes itself as an argument because it cannot name
                    // itself inside its own body.
                    const auto tryAll = [&](auto& self, size_t index, int64_t sum) -> void {
                        if (index == running.size()) {
                            if (sum == moved) {
                                settle();
                            }
                            return;
                        }
                        const Running& r = running[index];
                        // Steps already paid are not taken back, so the count starts from r.paid.
                        // After a restart time sets no limit: 6 coins moved with 14 owed fit two
                        // reward steps of 3, and also two continue steps of 1 with a top-up step
                        // of 4.
                        const size_t most =
                            seen != nullptr ? std::max(r.paid, MostPaid(r, now)) : r.steps.size();
                        for (size_t n = r.paid; n <= most; ++n) {
                            paid[index] = n;
                            self(self, index + 1, sum + Total(r, n) - Total(r, r.paid));
                        }
                    };
                    tryAll(tryAll, 0, 0);
                }
            }
        }
    }
    if (out.empty()) {
        const std::string counting = " (counting in: " + Describe(from.accounts) +
                                     (fresh.empty() && !decides ? "" : ", and what began now") +
                                     ")";
        // The two notes come from choices that were dropped and may be set even when another
        // choice held, so they are read only here, where none did.
        if (levelUnpaid) {
            problems.push_back("the level moved on from " + std::to_string(level) +
                               " before its payout was counted in" + counting);
        } else if (late) {
            problems.push_back(std::string(*late == PayoutKind::Gift
                                               ? "a welcome-back gift was not paid in full 3.2 s "
                                                 "after its collect"
                                               : std::string("a ") + PayoutName(*late) +
                                                     " was not paid in full a second after its "
                                                     "reward") +
                               counting);
        } else {
            problems.push_back("the balance went from " + std::to_string(before.balance) + " to " +
                               std::to_string(after.balance) + " and CoinsOwed from " +
                               std::to_string(before.owed) + " to " + std::to_string(after.owed) +
                               ", which no steps of the payouts counting in explain by now" +
                               counting);
        }
        return std::nullopt;
    }
    outcome.accounts = std::move(out);
    outcome.counted.shopPayouts = firstCounted ? firstCounted->shopPayouts : 0;
    // Presses are tried from the lowest number up, so this is the fewest that make the ledger fit.
    outcome.counted.devCoins = matches.front().presses;
    return outcome;
}

}  // namespace lumika
