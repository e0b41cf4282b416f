/*
 * Measures how long the player was away and, when the absence is long enough, opens a popup with a
 * coin gift. Start measures first and then checks for a gift, because the check reads the measured
 * days. A tap on the collect button counts the gift and records the coins as owed, and a timed
 * sequence then pays them out and puts the screen back as it was. The saved keys link one run to
 * the next: \"sysString\" holds the last-seen moment and NumWelcomeBack picks the next gift.
 * Pausing writes the moment; resuming only measures again.
 */
#include "game/welcomeback/WelcomeBack.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/analytics/EventsAnalytics.h"
#include "game/sound/SoundsManager.h"
#include "platform/Engine.h"
#include "platform/Int32.h"
#include "platform/Log.h"
#include "state/CoinPayout.h"
#include "state/GameDates.h"
#include "state/SavedKeys.h"

namespace lumika {

namespace {

constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
// Bind reports a shorter list as a problem in the scene.
constexpr size_t kLeastDescriptions = 3;

// The gift each count of collected gifts offers, and the whole days away it needs.
struct GiftRule {
    // A pointer to the member, so the amount is read from the component when needed and follows
    // the value set in the scene.
    int32_t WelcomeBack::*coins;
    int32_t leastDays;
    bool refreshesLastSeen;  // once shown; the third gift leaves the old moment standing
};
// The index is the number of gifts already collected, so the order of the rows is the order of the
// gifts.
constexpr GiftRule kGifts[] = {
    {&WelcomeBack::PopUp1Coins, 3, true},
    {&WelcomeBack::PopUp2Coins, 5, true},
    {&WelcomeBack::PopUp3Coins, 7, false},
};
constexpr int32_t kGiftCount = static_cast<int32_t>(std::size(kGifts));

}  // namespace

AbsenceSpan AbsenceSpan::Between(int64_t fromLocalTicks, int64_t toLocalTicks) {
    AbsenceSpan span;
    // Each unit is cut from the full tick count, not from what the larger one leaves: 3 days and
    // 23 hours give days 3, hours 95 and minutes 5700. A clock set back by 30 hours gives days -1
    // and hours -30.
    span.ticks = toLocalTicks - fromLocalTicks;
    span.days = SaturatedInt32(span.ticks / kTicksPerDay);
    span.hours = SaturatedInt32(span.ticks / kTicksPerHour);
    span.minutes = SaturatedInt32(span.ticks / kTicksPerMinute);
    return span;
}

ComponentType WelcomeBack::Describe() {
    // Builds a getter for one date member, so both dates are formatted alike.
    const auto date = [](int64_t WelcomeBack::*member) {
        return [member](const WelcomeBack& w) { return FormatShopDate(w.*member); };
    };
    return ComponentTypeBuilder<WelcomeBack>("WelcomeBack")
        .Operation("CheckShowWelcomeBack", &WelcomeBack::CheckShowWelcomeBack)
        .Operation("WelcomeBackTapCollectButton", &WelcomeBack::WelcomeBackTapCollectButton)
        .ReadOnlyField("CurrentDate", date(&WelcomeBack::CurrentDate))
        .ReadOnlyField("LastDate", date(&WelcomeBack::LastDate))
        .ReadOnlyField("DaysDifference",
                       [](const WelcomeBack& w) {
                           // The member holds ticks, but this field shows seconds; dividing as
                           // double keeps the fraction.
                           return static_cast<double>(w.DaysDifference) / kTicksPerSecond;
                       })
        .ReadOnlyField("DaysDifferenceInt",
                       [](const WelcomeBack& w) { return w.DaysDifferenceInt; })
        .ReadOnlyField("HoursDifferenceInt",
                       [](const WelcomeBack& w) { return w.HoursDifferenceInt; })
        .ReadOnlyField("MinutesDifferenceInt",
                       [](const WelcomeBack& w) { return w.MinutesDifferenceInt; })
        .ReadOnlyField("IsDatesUpdated", [](const WelcomeBack& w) { return w.IsDatesUpdated; })
        .ReadOnlyField("StartFlowIsFinished",
                       [](const WelcomeBack& w) { return w.StartFlowIsFinished; })
        .Field("PopUp1Coins", &WelcomeBack::PopUp1Coins)
        .Field("PopUp2Coins", &WelcomeBack::PopUp2Coins)
        .Field("PopUp3Coins", &WelcomeBack::PopUp3Coins)
        .ReadOnlyField("PopUpCoinsFinal", [](const WelcomeBack& w) { return w.PopUpCoinsFinal; })
        .Field("TextDescriptionList", &WelcomeBack::TextDescriptionList)
        .ReadOnlyField("randomvalueindex", [](const WelcomeBack& w) { return w.randomvalueindex; })
        .Build();
}

void WelcomeBack::Bind(SceneBinder& b) {
    // The image part is required because the payout sequence switches it off and on separately
    // from the object.
    WelcomeBackObject = b.ObjectWith("WelcomeBackObject", &GameObject::image, "image");
    animator = b.AnimatorOf("WelcomeBackObject");
    Background = b.Object("WelcomeBackBackground");
    TextCoins = b.TextOf("TextCoins");
    TextDescription = b.TextOf("TextDescription");
    Carusel = b.Object("Carusel");
    BlockAfterButtonClick = b.Object("BlockAfterButtonClick");
    PopUpComingSoon = b.Object("PopUpComingSoon");
    WinCongratsImageBox = b.CanvasOf("WinCongratsImageBox");
    WinScreenPicsEffects = b.Object("WinScreenPicsEffects");
    // Both components are looked up on this component's own object.
    soundsManager = b.ComponentOf<SoundsManager>(gameObject().Name(), "SoundsManager");
    eventsAnalytics = b.ComponentOf<EventsAnalytics>(gameObject().Name(), "EventsAnalytics");
    if (TextDescriptionList.size() < kLeastDescriptions) {
        b.Problem("TextDescriptionList", "needs at least " + std::to_string(kLeastDescriptions) +
                                             " texts, has " +
                                             std::to_string(TextDescriptionList.size()));
    }
    for (const GiftRule& gift : kGifts) {
        if (this->*gift.coins < 0) {
            // The distance from the start of the table plus 1 gives the field's number: the first
            // row is reported as PopUp1Coins. Zero coins are accepted.
            b.Problem("PopUp" + std::to_string(&gift - kGifts + 1) + "Coins",
                      "a gift cannot take coins: " + std::to_string(this->*gift.coins));
        }
    }
}

// The engine starts the components of one object in the order of their type names, so the
// level controller has shown the no-new-levels popup, if it has to, before this runs.
void WelcomeBack::Start() {
    // Drawn from the whole list: with three texts this is the draw of 0, 1 or 2.
    const auto count = static_cast<int32_t>(
        std::min<size_t>(TextDescriptionList.size(), std::numeric_limits<int32_t>::max()));
    randomvalueindex = engine().random().Range(0, count);
    // With an empty list count is 0, so a draw of 0 fails this test and the label keeps its text
    // instead of the list being read past its end.
    if (randomvalueindex < count) {
        TextDescription->text = TextDescriptionList[static_cast<size_t>(randomvalueindex)];
    }
    // Has to come before the gift check, which would otherwise see a DaysDifferenceInt of 0.
    MeasureAbsence();
    // A count of 3 still passes here; CheckShowWelcomeBack returns on it by itself.
    if (keys::NumWelcomeBack.Get(engine().prefs()) <= kGiftCount) {
        CheckShowWelcomeBack();
    }
    // Set last: until then OnApplicationPause does nothing, so an early pause cannot overwrite the
    // last-seen moment before it has been measured.
    StartFlowIsFinished = true;
}

void WelcomeBack::Update() {
    if (Carusel->ActiveInHierarchy()) {
        float& angle = Carusel->rectTransform().rotationZ;
        // Turns 30 degrees a second, one round in 12 seconds, whatever the frame rate. fmod keeps
        // the sign, so -360.5 becomes -0.5 and the angle stays small however long the popup is
        // open.
        angle = std::fmod(angle + static_cast<float>(engine().frameClock().DeltaTime()) * -30.0f,
                          360.0f);
    }
}

void WelcomeBack::MeasureAbsence() {
    Prefs& prefs = engine().prefs();
    const WallClock& clock = engine().wallClock();
    CurrentDate = clock.LocalTicks();
    // A missing key gets the current moment first, so that there is something to decode below.
    if (!keys::sysString.Exists(prefs)) {
        SaveLastSeen(engine().prefs(), engine().wallClock());
    }
    std::optional<int64_t> last =
        DecodeLastSeen(keys::sysString.Get(prefs), clock.UtcOffsetMinutes());
    if (!last) {
        // Nothing tells how long the player was away: counted as not at all.
        Log::Line("WelcomeBack: \"sysString\" holds \"" + keys::sysString.Get(prefs) +
                  "\", no moment; writing the current one");
        SaveLastSeen(engine().prefs(), engine().wallClock());
        // Uses the moment already read, which makes the difference exactly 0 and no gift due.
        last = CurrentDate;
    }
    LastDate = *last;
    // Measuring leaves a readable saved moment as it is, so repeated calls count from the same
    // start until something saves a new one.
    const AbsenceSpan span = AbsenceSpan::Between(LastDate, CurrentDate);
    DaysDifference = span.ticks;
    DaysDifferenceInt = span.days;
    HoursDifferenceInt = span.hours;
    MinutesDifferenceInt = span.minutes;
    // Set after all the differences, so a reader that sees it true finds values from one
    // measurement.
    IsDatesUpdated = true;
}

void WelcomeBack::CheckShowWelcomeBack() {
    if (PopUpComingSoon->ActiveInHierarchy()) {
        // Leaves before the refresh, so the absence is not used up while that popup hides the
        // gift.
        return;
    }
    const int32_t collected = keys::NumWelcomeBack.Get(engine().prefs());
    // Keeps the index inside the table. This return skips the refresh too: once three gifts are
    // collected, this method no longer writes the last-seen moment.
    if (collected < 0 || collected >= kGiftCount) {
        return;
    }
    const GiftRule& gift = kGifts[collected];
    PopUpCoinsFinal = this->*gift.coins;
    const bool due = DaysDifferenceInt >= gift.leastDays;
    if (due) {
        ShowPopUp(PopUpCoinsFinal);
    }
    // Days away do not add up over visits: with one gift collected and 4 days away, the 5 needed
    // are not reached and counting starts again from now. A first or second gift that was shown
    // also restarts the count, even if it is never collected.
    if (!due || gift.refreshesLastSeen) {
        SaveLastSeen(engine().prefs(), engine().wallClock());
    }
}

void WelcomeBack::ShowPopUp(int32_t coins) {
    StartSequence(DrawOverTheWinScreen());
    // Stays hidden until addwelcomebackcoins turns it on again at its end.
    WinScreenPicsEffects->SetActive(false);
    TextCoins->text = std::to_string(coins);
    // Shown again in the same run, the popup opens from its full look.
    animator->SetBool("Disappear", false);
    WelcomeBackObject->SetActive(true);
    Background->SetActive(true);
    soundsManager->Play_WelcomeBack();
    eventsAnalytics->Event_welcome_back_popup();
}

Sequence WelcomeBack::DrawOverTheWinScreen() {
    // Waiting for the end of the frame lets this write come after those made earlier in the same
    // frame. The payout sequence sets the flag back to true.
    co_await WaitEndOfFrame();
    WinCongratsImageBox->overrideSorting = false;
}

void WelcomeBack::WelcomeBackTapCollectButton() {
    // The blocker stops a second tap; a direct call gets the same answer.
    if (!WelcomeBackObject->ActiveInHierarchy() || BlockAfterButtonClick->ActiveSelf()) {
        return;
    }
    // Switched on before anything is counted, so another call returns at the test above until the
    // payout sequence ends.
    BlockAfterButtonClick->SetActive(true);
    soundsManager->Play_OdinaryClick();
    Prefs& prefs = engine().prefs();
    // Added in 64 bits and then limited, so a saved count at the 32-bit maximum stays there
    // instead of overflowing.
    keys::NumWelcomeBack.Set(prefs, SaturatedInt32(int64_t{keys::NumWelcomeBack.Get(prefs)} + 1));
    eventsAnalytics->Event_welcome_back_popup_collect_tap();
    animator->SetBool("Disappear", true);
    // Owed in the frame that counts the gift as collected: a quit before the coins arrive
    // still pays them, and the next absence offers the next gift.
    // Five equal parts 0.1 s apart; what they leave over comes as the fifth part's wait ends,
    // so the balance grows by the whole gift the popup showed.
    StartSequence(
        addwelcomebackcoins(CoinPayout::Owe(prefs, {.amount = PopUpCoinsFinal,
                                                    .parts = 5,
                                                    .waitAfterPart = 0.1,
                                                    .payRemainder = true,
                                                    .waitAfterRemainder = std::nullopt})));
}

// The payout is taken by value because the sequence runs on long after the tap handler has
// returned, when a reference to its temporary would no longer be valid.
Sequence WelcomeBack::addwelcomebackcoins(CoinPayout payout) {
    co_await WaitSeconds(0.833);
    Background->SetActive(false);
    // Only the image goes; the object stays active until the coins are counted.
    WelcomeBackObject->image->enabled = false;
    co_await WaitSeconds(1.1507);

    // Comes about 1.98 s after the start, and the counting begins at about 2.13 s.
    soundsManager->Play_PlusCoinsNoDealy();
    co_await WaitSeconds(0.1438);

    // Resumes only when the whole payout is done. A gift of 53 comes as five parts of 10 and then
    // the 3 left over.
    co_await CountUp(payout);
    co_await WaitSeconds(0.5);

    // No wait separates this from hiding the popup, so no frame passes with the popup up and the
    // button free again.
    BlockAfterButtonClick->SetActive(false);
    WelcomeBackObject->SetActive(false);
    WinCongratsImageBox->overrideSorting = true;
    WinScreenPicsEffects->SetActive(true);
    Background->SetActive(false);
    // Restored while the object is inactive, so nothing flashes up and the next showing has its
    // image.
    WelcomeBackObject->image->enabled = true;
}

void WelcomeBack::OnApplicationPause(bool paused) {
    if (!StartFlowIsFinished) {
        return;
    }
    if (paused) {
        SaveLastSeen(engine().prefs(), engine().wallClock());
        // Tells readers that the differences are out of date until the next measurement.
        IsDatesUpdated = false;
    } else {
        // A resume updates the differences but does not check for a gift.
        StartSequence(UpdateDatesOnPause());
    }
}

Sequence WelcomeBack::UpdateDatesOnPause() {
    co_await WaitUntil([this] { return StartFlowIsFinished; });
    MeasureAbsence();
}

void WelcomeBack::OnApplicationQuit() {
    // Clears the closing state that a collect tap leaves set; the last-seen moment is not written
    // here.
    animator->SetBool("Disappear", false);
}

}  // namespace lumika
