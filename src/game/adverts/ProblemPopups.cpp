/*
 * Opens and closes the no-internet and no-advert popups, with their sounds and reports. Both close
 * buttons go through Close, which decides whether the dimmed background goes too and brings the
 * win screen's effects back. Open does not quiet those effects; that is a separate call for
 * whoever opens a popup over the win screen.
 */
#include "game/adverts/ProblemPopups.h"

#include "game/analytics/EventsAnalytics.h"
#include "game/sound/SoundsManager.h"
#include "platform/scene/Scene.h"

namespace lumika {

void ProblemPopups::Describe(UnitTable<ProblemPopups>& table) {
    table.Operation("NoInternetClose", &ProblemPopups::NoInternetClose)
        .Operation("NoRewardClose", &ProblemPopups::NoRewardClose);
}

void ProblemPopups::Bind(SceneBinder& binder) {
    PopUpNoInternetConnection = binder.Object("PopUpNoInternetConnection");
    PopUpNoRewardAds = binder.Object("PopUpNoRewardAds");
    ShopBackgroundFull = binder.Object("ShopBackgroundFull");
    ShopFullScreenBox = binder.Object("ShopFullScreenBox");
    WinScreenBackground = binder.Object("WinScreenBackground");
    WinScreenPicsEffects = binder.Object("WinScreenPicsEffects");
    WinCongratsImageBox = binder.CanvasOf("WinCongratsImageBox");
}

// The problem picks both the popup and its report, so the two cannot disagree.
void ProblemPopups::Open(Problem problem, bool withBackground) {
    const bool offline = problem == Problem::NoInternet;
    (offline ? PopUpNoInternetConnection : PopUpNoRewardAds)->SetActive(true);
    if (withBackground) {
        ShopBackgroundFull->SetActive(true);
    }
    peers_.Play(&SoundsManager::Play_ShowPopupConnection);
    peers_.Report(offline ? &EventsAnalytics::Event_no_internet_popup
                          : &EventsAnalytics::Event_no_loaded_ad_popup);
}

void ProblemPopups::NoInternetClose() {
    Close(*PopUpNoInternetConnection, &EventsAnalytics::Event_no_internet_popup_close_tap);
}

void ProblemPopups::NoRewardClose() {
    Close(*PopUpNoRewardAds, &EventsAnalytics::Event_no_loaded_ad_popup_close_tap);
}

void ProblemPopups::Close(GameObject& popup, void (EventsAnalytics::*report)()) {
    peers_.Play(&SoundsManager::Play_OdinaryClick);
    // The shop uses the same dimmed background. It is lifted when the win screen is showing
    // without the shop; with the shop open, even over the win screen, it stays.
    if (WinScreenBackground->ActiveInHierarchy() && !ShopFullScreenBox->ActiveInHierarchy()) {
        ShopBackgroundFull->SetActive(false);
    }
    popup.SetActive(false);
    // Runs on every close, whether or not the effects were quieted, so it must be harmless when
    // they are already on.
    RestoreWinScreenEffects();
    peers_.Report(report);
}

void ProblemPopups::QuietWinScreenEffects() {
    WinCongratsImageBox->overrideSorting = false;
    WinScreenPicsEffects->SetActive(false);
}

void ProblemPopups::RestoreWinScreenEffects() {
    WinScreenPicsEffects->SetActive(true);
    WinCongratsImageBox->overrideSorting = true;
}

}  // namespace lumika
