#include "support/EconomyRules.h"

#include <algorithm>
#include <cmath>

#include "state/GameDates.h"

namespace lumika {

namespace {

constexpr int64_t kSecond = kTicksPerSecond;
constexpr int64_t kCoolDown = 15 * kTicksPerMinute;
// The timer ticks once a second, so it may see the clock past the end a second late; a
// frame either way for rounding.
constexpr double kTickGrace = 1.0 + 2.0 / 60;
constexpr const char* kNoBlock = "2000-01-01 01:00:00";
// What "ShopRewordTimeBlockFinish" reads as while missing.
constexpr const char* kMissingBlock = "2000-12-16";
// The shortest time between two steps of a count-up: the continues' and the shop's parts come
// 0.1 s apart (the yellow continue's 0.18 s on hard levels), the reward's 0.2 s; its first
// step 1.5 s after the advert.
constexpr double kStepGap = 0.1;
constexpr double kRewardStepGap = 0.2;
constexpr double kRewardDelay = 1.49;
// A welcome-back gift's first step comes 2.13 s after the collect and its last (the rest of
// five parts) 0.5 s later.
constexpr double kGiftDelay = 2.12;
constexpr double kGiftPaidBy = 3.2;
constexpr int32_t kGiftCount = 3;
// Far more ways to explain a balance than any run needs; past it the rules stay sound but
// may miss a fault.
constexpr size_t kMostAccounts = 256;

bool Contains(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

std::vector<int32_t> Steps(int32_t amount, int parts) {
    std::vector<int32_t> steps(static_cast<size_t>(parts), amount / parts);
    steps.push_back(amount - amount / parts * parts);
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

// How many steps a payout can have paid by frame time `now`.
size_t MostPaid(const EconomyRules::Running& running, double now) {
    if (now < running.earliest) {
        return 0;
    }
    const double gap = running.kind == PayoutKind::Reward ? kRewardStepGap : kStepGap;
    const double steps = 1 + std::floor((now - running.earliest) / gap + 1e-6);
    return std::min(running.steps.size(), static_cast<size_t>(steps));
}

const char* KindName(PayoutKind kind) {
    switch (kind) {
        case PayoutKind::Continue:
            return "continue";
        case PayoutKind::Reward:
            return "reward";
        case PayoutKind::ShopAdvert:
            return "shop advert";
        case PayoutKind::Gift:
            return "welcome-back gift";
    }
    return "?";
}

std::string Describe(const std::vector<EconomyRules::Account>& accounts) {
    if (accounts.empty()) {
        return "none";
    }
    std::string text;
    for (const EconomyRules::Account& account : accounts) {
        text += text.empty() ? "" : "; or ";
        text += "from " + std::to_string(account.base);
        for (const EconomyRules::Running& running : account.running) {
            text += ", " + std::string(KindName(running.kind)) + " " +
                    std::to_string(Total(running, running.paid)) + " of " +
                    std::to_string(Total(running, running.steps.size()));
        }
        if (account.levelPaying) {
            text += " (the level's payout begun)";
        }
        if (text.size() > 400) {
            return text + " …";
        }
    }
    return text;
}

std::string Seconds(int64_t ticks) {
    return std::to_string(ticks / kSecond) + " s";
}

EconomyRules::View ViewOf(const SavedState& state) {
    EconomyRules::View view;
    view.empty = state.empty();
    view.level = IntOf(state, "LevelNumberSaved");
    view.balance = IntOf(state, "BalanceCoins");
    view.adverts = IntOf(state, "ad_rewarded_viewed");
    view.won = TextOf(state, "IsLevelCompleted") == "true";
    view.coolingDown = TextOf(state, "Event_rewarded_ad_timer") == "true";
    view.placement = TextOf(state, "ad_rewarded_viewed_placement");
    view.gifts = IntOf(state, "NumWelcomeBack");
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

}  // namespace

std::vector<int32_t> PayoutSteps(PayoutKind kind, const LevelDifficulties& levels, int32_t level) {
    const bool hard = Contains(levels.hard, level);
    const bool superHard = !hard && Contains(levels.superHard, level);
    switch (kind) {
        case PayoutKind::Continue:
            return Steps(hard ? 12 : superHard ? 20 : 4, 4);
        case PayoutKind::Reward:
            return Steps(hard ? 36 : superHard ? 60 : 20, 6);
        case PayoutKind::ShopAdvert:
            return Steps(50, 4);
        case PayoutKind::Gift:
            return {};  // GiftSteps
    }
    return {};
}

std::vector<int32_t> GiftSteps(int32_t gift) {
    return Steps(gift, 5);
}

EconomyRules::EconomyRules(LevelDifficulties levels, WelcomeGifts gifts, int64_t clockSlack,
                           BoosterPrices prices)
    : levels_(std::move(levels)), gifts_(gifts), clockSlack_(clockSlack), prices_(prices) {
    Reset({});
}

void EconomyRules::Reset(const SavedState& state) {
    Step start;
    start.view = ViewOf(state);
    start.accounts = {Account{start.view.balance, {}, false}};
    start.unknown = true;
    run_ = {std::move(start)};
    lastClockMove_.reset();
    shopAdvertsPaying_.clear();
    giftInRun_ = false;
}

void EconomyRules::ClockMoved(int64_t ticks, double frameTime) {
    Step& last = run_.back();
    last.movedSinceEnd += ticks;
    last.movedInRun += ticks;
    lastClockMove_ = frameTime;
}

std::vector<std::string> EconomyRules::Observe(const SavedState& state, const Sighting& sighting) {
    if (run_.front().view.empty) {
        Reset(state);  // the first state of a new store
        return {};
    }
    const Step& last = run_.back();
    Step next;
    next.view = ViewOf(state);
    next.frameTime = sighting.frameTime;
    std::vector<std::string> problems;
    const Context context{&sighting, last.frameTime, sighting.watched,
                          run_.size() == 1 && run_[0].unknown};
    const long shopAdverts = counts_.shopAdverts;
    OfferProblems(last.view, next.view, context, last, problems);
    GiftProblems(last.view, next.view, problems);
    if (next.view.gifts > last.view.gifts) {
        if (giftInRun_) {
            problems.push_back("a second welcome-back gift was collected in one run");
        }
        giftInRun_ = true;
    }
    next.accounts = Follow(last.view, next.view, context, last.accounts, problems, counts_);
    const bool endWritten = next.view.blockEnd != last.view.blockEnd;
    next.movedSinceEnd = endWritten ? 0 : last.movedSinceEnd;
    next.endKnown = endWritten || last.endKnown;
    next.movedInRun = last.movedInRun;
    if (next.accounts.empty()) {
        // Counted on from the balance as it is, so one fault is reported once.
        next.accounts = {Account{next.view.balance, {}, false}};
    }
    run_.push_back(std::move(next));
    // A second after a shop advert every way still open has paid it in full.
    for (long i = shopAdverts; i < counts_.shopAdverts; ++i) {
        shopAdvertsPaying_.push_back(sighting.frameTime);
    }
    while (!shopAdvertsPaying_.empty() && sighting.frameTime - shopAdvertsPaying_.front() > 1.0) {
        shopAdvertsPaying_.erase(shopAdvertsPaying_.begin());
        ++counts_.shopPayouts;
    }
    return problems;
}

std::vector<std::string> EconomyRules::Restart(const SavedState& restored) {
    const View view = ViewOf(restored);
    std::vector<std::string> problems;
    if (view.empty) {
        if (!run_.front().view.empty) {
            problems.push_back("the store came back empty");
        }
        Reset(restored);
        return problems;
    }
    // The store holds the last commit, which follows from some state read in the run: the one
    // before changes still pending were lost, or one before the frames that made it.
    std::vector<std::string> first;
    const Step* from = nullptr;
    std::vector<Account> accounts;
    Counts ignored;
    for (size_t i = run_.size(); i-- > 0;) {
        if (run_[i].view.empty) {
            from = &run_[i];
            break;
        }
        std::vector<std::string> found;
        const Context context{nullptr, run_[i].frameTime, 0, i == 0 && run_[0].unknown};
        OfferProblems(run_[i].view, view, context, run_[i], found);
        GiftProblems(run_[i].view, view, found);
        accounts = Follow(run_[i].view, view, context, run_[i].accounts, found, ignored);
        if (found.empty() && !accounts.empty()) {
            from = &run_[i];
            break;
        }
        if (first.empty()) {
            first = found.empty() ? std::vector<std::string>{"no payout explains it"} : found;
        }
    }
    if (from == nullptr) {
        problems.push_back("the restored store (balance " + std::to_string(view.balance) +
                           ", adverts " + std::to_string(view.adverts) +
                           ") follows from no state of the run; from the last one seen:");
        for (const std::string& problem : first) {
            problems.push_back("  " + problem);
        }
    } else {
        const auto partPaid = [](const Account& a) {
            return std::any_of(a.running.begin(), a.running.end(), [](const Running& r) {
                return r.paid < r.steps.size() && (r.paid > 0 || r.kind == PayoutKind::Reward);
            });
        };
        counts_.restoredPaying += std::any_of(accounts.begin(), accounts.end(), partPaid) ? 1 : 0;
        counts_.restoredCooling += view.coolingDown ? 1 : 0;
    }
    // The clock's moves since the block end was written carry over to the next run.
    Step start;
    start.view = view;
    start.accounts = {Account{view.balance, {}, false}};
    if (from != nullptr && !from->view.empty && from->view.blockEnd == view.blockEnd) {
        start.movedSinceEnd = from->movedSinceEnd + (run_.back().movedInRun - from->movedInRun);
        start.endKnown = from->endKnown;
    }
    run_ = {std::move(start)};
    lastClockMove_.reset();
    shopAdvertsPaying_.clear();
    giftInRun_ = false;
    return problems;
}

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
    if (reveal && remove) {
        charges.push_back(prices_.reveal + prices_.remove);
    }
    return charges;
}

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

void EconomyRules::OfferProblems(const View& before, const View& after, const Context& context,
                                 const Step& last, std::vector<std::string>& problems) const {
    // Free uses of the boosters are only ever used up.
    if (after.freeReveal > before.freeReveal || after.freeRemove > before.freeRemove) {
        problems.push_back("free booster uses rose from " + std::to_string(before.freeReveal) +
                           " and " + std::to_string(before.freeRemove) + " to " +
                           std::to_string(after.freeReveal) + " and " +
                           std::to_string(after.freeRemove));
    }
    const int counted = after.adverts - before.adverts;
    if (counted < 0) {
        problems.push_back("ad_rewarded_viewed went down from " + std::to_string(before.adverts) +
                           " to " + std::to_string(after.adverts));
    } else if (counted != context.watched) {
        problems.push_back("ad_rewarded_viewed rose by " + std::to_string(counted) + ", with " +
                           std::to_string(context.watched) + " adverts watched to the end");
    }
    const bool shopAdvert = counted > 0 && after.placement == "Shop";
    if (counted > 0 && !shopAdvert && after.placement != "Winscreen") {
        problems.push_back("an advert was counted for the placement \"" + after.placement + "\"");
    }
    const auto end = ParseShopDate(after.blockEnd);
    const Sighting* seen = context.sighting;
    if (shopAdvert) {
        if (before.coolingDown) {
            problems.push_back("a shop advert was watched while the offer cooled down");
        }
        if (!after.coolingDown) {
            problems.push_back("a watched shop advert started no cool-down");
        }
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
    if (!before.coolingDown && after.coolingDown && !shopAdvert && !context.afterReset) {
        problems.push_back("the offer began to cool down without a shop advert");
    }
    if (after.blockEnd != before.blockEnd && !shopAdvert && after.blockEnd != kNoBlock) {
        problems.push_back("ShopRewordTimeBlockFinish changed from \"" + before.blockEnd +
                           "\" to \"" + after.blockEnd + "\" without a shop advert");
    }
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
    const bool justMoved = lastClockMove_ && seen->frameTime - *lastClockMove_ <= kTickGrace;
    if (*end + static_cast<int64_t>(kTickGrace * kSecond) + clockSlack_ < now && !justMoved) {
        problems.push_back("Event_rewarded_ad_timer is still \"true\" " + Seconds(now - *end) +
                           " after the cool-down's end \"" + after.blockEnd + "\"");
    }
}

std::vector<EconomyRules::Account> EconomyRules::Follow(const View& before, const View& after,
                                                        const Context& context,
                                                        const std::vector<Account>& accounts,
                                                        std::vector<std::string>& problems,
                                                        Counts& counts) const {
    const int counted = std::max(0, after.adverts - before.adverts);
    const bool shopAdvert = counted > 0 && after.placement == "Shop";
    const bool winAdvert = counted > 0 && after.placement == "Winscreen";
    // From below the first level the level start plays level 1: a mend, not a level won.
    const bool raised = after.level == before.level + 1 && before.level >= 1;
    const bool sameLevel = after.level == before.level;
    const bool gift =
        after.gifts == before.gifts + 1 && before.gifts >= 0 && before.gifts < kGiftCount;
    if (winAdvert && !before.won) {
        problems.push_back("an advert was watched for the win screen on level " +
                           std::to_string(before.level) + ", which is not won");
    }
    const Sighting* seen = context.sighting;
    const double now = seen != nullptr ? seen->frameTime : 0;
    // What the first way found did, for the summary.
    struct Outcome {
        std::optional<PayoutKind> levelLeft;
    };
    std::vector<Account> out;
    std::vector<Outcome> outcomes;
    bool twice = false;
    std::optional<PayoutKind> late;  // a payout that should have been paid in full
    const auto follow = [&](Account account) {
        for (int i = 0; shopAdvert && i < counted; ++i) {
            account.running.push_back({PayoutKind::ShopAdvert,
                                       PayoutSteps(PayoutKind::ShopAdvert, levels_, 0), 0, now,
                                       now});
        }
        if (gift) {
            // Collected since the state before, at the earliest.
            account.running.push_back({PayoutKind::Gift,
                                       GiftSteps(gifts_[static_cast<size_t>(before.gifts)]), 0, now,
                                       context.before + kGiftDelay});
        }
        if (winAdvert && before.won) {
            if (account.levelPaying) {
                twice = true;
                return;
            }
            account.running.push_back({PayoutKind::Reward,
                                       PayoutSteps(PayoutKind::Reward, levels_, before.level), 0,
                                       now, now + kRewardDelay});
            account.levelPaying = true;
        }
        // A continue button may have been pressed on a won level, once in a run.
        const bool offered = before.won && !account.levelPaying && (sameLevel || raised);
        if (offered) {
            // Pressed since the state before, at the earliest.
            account.running.push_back({PayoutKind::Continue,
                                       PayoutSteps(PayoutKind::Continue, levels_, before.level), 0,
                                       now, context.before});
        }
        // Every way the running payouts can have gone on that gives the balance seen.
        const int64_t target = int64_t{after.balance} - account.base;
        std::vector<size_t> paid(account.running.size());
        const auto settle = [&] {
            Account next{.base = account.base, .running = {}, .levelPaying = account.levelPaying};
            Outcome outcome;
            std::optional<bool> levelDone;
            for (size_t k = 0; k < account.running.size(); ++k) {
                Running r = account.running[k];
                r.paid = paid[k];
                const bool done = r.paid == r.steps.size();
                if (offered && k + 1 == account.running.size()) {
                    if (r.paid == 0) {
                        continue;  // not pressed
                    }
                    next.levelPaying = true;
                }
                if (r.kind == PayoutKind::ShopAdvert) {
                    // The first step comes with the reward, the rest within half a second.
                    if (seen != nullptr && !done && (r.paid == 0 || now - r.since > 1.0)) {
                        if (r.paid > 0) {
                            late = r.kind;
                        }
                        return;
                    }
                    if (done) {
                        next.base += Total(r, r.paid);
                        continue;
                    }
                } else if (r.kind == PayoutKind::Gift) {
                    if (seen != nullptr && !done && now - r.since > kGiftPaidBy) {
                        late = r.kind;
                        return;
                    }
                    if (done) {
                        next.base += Total(r, r.paid);
                        continue;
                    }
                } else {
                    levelDone = done;
                    if (raised && done) {
                        next.base += Total(r, r.paid);
                        next.levelPaying = false;
                        outcome.levelLeft = r.kind;
                        continue;
                    }
                }
                next.running.push_back(std::move(r));
            }
            // The level moves on only once its payout of this run is paid in full.
            if (raised && levelDone != true) {
                return;
            }
            if (!sameLevel && !raised) {
                // The board's rules report the jump; the payouts start over.
                for (const Running& r : next.running) {
                    next.base += Total(r, r.paid);
                }
                next.running.clear();
                next.levelPaying = false;
            }
            if (out.size() < kMostAccounts &&
                std::find(out.begin(), out.end(), next) == out.end()) {
                out.push_back(std::move(next));
                outcomes.push_back(outcome);
            }
        };
        const auto tryAll = [&](auto& self, size_t index, int64_t sum) -> void {
            if (index == account.running.size()) {
                if (sum == target) {
                    settle();
                }
                return;
            }
            const Running& r = account.running[index];
            const size_t most =
                seen != nullptr ? std::max(r.paid, MostPaid(r, now)) : r.steps.size();
            for (size_t n = r.paid; n <= most; ++n) {
                paid[index] = n;
                self(self, index + 1, sum + Total(r, n));
            }
        };
        tryAll(tryAll, 0, 0);
    };
    for (const Account& account : accounts) {
        for (const int64_t charge : BoosterCharges(before, after)) {
            Account charged = account;
            charged.base -= charge;
            follow(std::move(charged));
        }
    }
    if (out.empty()) {
        if (twice) {
            problems.push_back("a second payout for level " + std::to_string(before.level) +
                               " began in one run: an advert watched on the win screen after "
                               "the level's payout had begun");
        } else if (late && after.balance == before.balance) {
            problems.push_back(
                std::string(
                    *late == PayoutKind::Gift
                        ? "a welcome-back gift was not paid in full 3.2 s after its collect"
                        : "a shop advert was not paid in full a second after it was watched") +
                " (running: " + Describe(accounts) + ")");
        } else {
            problems.push_back(
                std::string(raised ? "the level moved on from " + std::to_string(before.level) +
                                         " with the balance going"
                                   : "the balance went") +
                " from " + std::to_string(before.balance) + " to " + std::to_string(after.balance) +
                ", which no payout the game makes " + (raised ? "in full " : "") +
                "explains (running: " + Describe(accounts) + ")");
        }
        return out;
    }
    counts.shopAdverts += shopAdvert ? counted : 0;
    counts.winScreenAdverts += winAdvert ? counted : 0;
    counts.gifts += gift ? 1 : 0;
    if (!before.coolingDown && after.coolingDown) {
        ++counts.coolDownsStarted;
    } else if (before.coolingDown && !after.coolingDown) {
        ++counts.coolDownsEnded;
    }
    if (outcomes.front().levelLeft) {
        ++(*outcomes.front().levelLeft == PayoutKind::Reward ? counts.rewards : counts.continues);
    }
    return out;
}

}  // namespace lumika
