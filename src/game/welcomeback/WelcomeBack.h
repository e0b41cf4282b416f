#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "state/CoinPayout.h"

namespace lumika {

class Animator;
class Canvas;
class EventsAnalytics;
class GameObject;
class SoundsManager;
class Text;

// The time between two moments of the local clock, cut to whole days, hours and minutes the
// way the hint letters and the gifts count them: each truncated toward zero, so a clock set
// back gives values of zero or below. Minutes stop at the 32-bit limits (some 4000 years).
struct AbsenceSpan {
    int64_t ticks = 0;
    int32_t days = 0;
    int32_t hours = 0;
    int32_t minutes = 0;

    static AbsenceSpan Between(int64_t fromLocalTicks, int64_t toLocalTicks);
};

// Coin gifts for a player who comes back: at most three per install, after at least 3, 5 and
// 7 whole days away, offered only on the first frame of a run. It also keeps the absence
// since the last-seen moment ("sysString"), measured on the first frame and on every resume,
// for the hint letters to read, and writes that moment when the app is paused.
class WelcomeBack : public Component {
public:
    static ComponentType Describe();

    void Bind(SceneBinder& binder) override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // Sets CurrentDate, LastDate and the differences from the clock and "sysString" (writing
    // it first when there is none), then IsDatesUpdated.
    void MeasureAbsence();
    // Shows the gift that is due, if any, and refreshes "sysString" (not after showing the
    // third gift, nor while the no-new-levels popup is up).
    void CheckShowWelcomeBack();
    // The collect button: once per popup shown.
    void WelcomeBackTapCollectButton();

    int64_t CurrentDate = 0;  // local ticks, at the last measurement
    int64_t LastDate = 0;
    int64_t DaysDifference = 0;  // CurrentDate - LastDate, in ticks
    int32_t DaysDifferenceInt = 0;
    int32_t HoursDifferenceInt = 0;
    int32_t MinutesDifferenceInt = 0;
    bool IsDatesUpdated = false;
    bool StartFlowIsFinished = false;
    int32_t PopUp1Coins = 0;  // scene values
    int32_t PopUp2Coins = 0;
    int32_t PopUp3Coins = 0;
    int32_t PopUpCoinsFinal = 0;
    std::vector<std::string> TextDescriptionList;
    int32_t randomvalueindex = 0;

    GameObject* WelcomeBackObject = nullptr;
    GameObject* Background = nullptr;
    Text* TextCoins = nullptr;
    Text* TextDescription = nullptr;
    GameObject* Carusel = nullptr;
    Animator* animator = nullptr;
    GameObject* BlockAfterButtonClick = nullptr;
    GameObject* PopUpComingSoon = nullptr;
    Canvas* WinCongratsImageBox = nullptr;
    GameObject* WinScreenPicsEffects = nullptr;
    SoundsManager* soundsManager = nullptr;
    EventsAnalytics* eventsAnalytics = nullptr;

private:
    void ShowPopUp(int32_t coins);
    Sequence DrawOverTheWinScreen();
    Sequence addwelcomebackcoins(CoinPayout payout);
    Sequence UpdateDatesOnPause();
};

}  // namespace lumika
