/*
 * Shows and hides the shop panel and holds the start-up blocker until the game is ready. Both ways
 * of opening go through ShowPanel, but only OpenShop also puts the win screen's effects away.
 */
#include "game/shop/Core_UI.h"

#include "game/analytics/EventsAnalytics.h"
#include "game/sound/SoundsManager.h"
#include "platform/Engine.h"
#include "state/SavedKeys.h"
#include "state/Wallet.h"

namespace lumika {

ComponentType Core_UI::Describe() {
    return ComponentTypeBuilder<Core_UI>("Core_UI")
        .Operation("OpenShop", &Core_UI::OpenShop)
        .Operation("CloseShop", &Core_UI::CloseShop)
        .Build();
}

void Core_UI::Bind(SceneBinder& binder) {
    Balance = binder.TextOf("BalanceUI");
    ShopPopUp = binder.Object("ShopFullScreenBox");
    ShopBG = binder.Object("ShopBackgroundFull");
    BlockBeforeStart = binder.Object("BlockBeforeStart");
    ComingSoon = binder.Object("PopUpComingSoon");
    WinScreenPicsEffects = binder.Object("WinScreenPicsEffects");
    WinCongratsImageBox = binder.CanvasOf("WinCongratsImageBox");
    WinButtonRewardUIParticle = binder.Object("WinButtonRewardUIParticle");
    eventsAnalytics = binder.ComponentOf<EventsAnalytics>(gameObject().Name(), "EventsAnalytics");
    soundsManager = binder.ComponentOf<SoundsManager>(gameObject().Name(), "SoundsManager");
}

// Puts a figure in the counter before Start runs.
void Core_UI::Awake() {
    Balance->text = std::to_string(Wallet(engine().prefs()).Balance());
}

void Core_UI::Start() {
    StartSequence(LiftBlockerWhenReady());
}

// Either condition is enough: the level's variables are set, or the coming-soon popup is visible.
// The sequence ends after lifting the blocker once.
Sequence Core_UI::LiftBlockerWhenReady() {
    co_await WaitUntil([this] {
        return keys::LevelVariablesSet.IsTrue(engine().prefs()) || ComingSoon->ActiveInHierarchy();
    });
    BlockBeforeStart->SetActive(false);
}

void Core_UI::ShowPanel() {
    ShopPopUp->SetActive(true);
    ShopBG->SetActive(true);
    soundsManager->Play_ShowPopupShop();
}

// Shows the panel without reporting a tap on the coin counter, since the player did not open the
// shop from there.
void Core_UI::OpenShortOfCoins(bool reportShop) {
    ShowPanel();
    if (reportShop) {
        eventsAnalytics->Event_shop_popup();
    }
}

void Core_UI::OpenShop() {
    ShowPanel();
    eventsAnalytics->Event_coins_icon_tap();
    eventsAnalytics->Event_shop_popup();
    // The win screen's effects would draw over the shop.
    WinScreenPicsEffects->SetActive(false);
    // Without its own sorting the canvas falls back to its parent's order; CloseShop turns the
    // override on again.
    WinCongratsImageBox->overrideSorting = false;
    WinButtonRewardUIParticle->SetActive(false);
}

void Core_UI::CloseShop() {
    // With the panel already hidden, a call must not report a close, play the click or switch the
    // win screen's effects on.
    if (!ShopPopUp->ActiveInHierarchy()) {
        return;
    }
    ShopPopUp->SetActive(false);
    ShopBG->SetActive(false);
    eventsAnalytics->Event_shop_popup_close_tap();
    soundsManager->Play_OdinaryClick();
    WinScreenPicsEffects->SetActive(true);
    WinCongratsImageBox->overrideSorting = true;
}

}  // namespace lumika
