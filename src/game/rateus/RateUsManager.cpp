/*
 * Runs the rate-us popup, the store review object and the settings' rate-us button, tied together
 * by the saved answer DoYouLoveTheGame. RateUsObject handles an arrival: level 20 opens the
 * question, and at certain later levels a saved "yes" makes or removes the review object. The
 * click handlers save the answer, move the popup between its steps and report to analytics. Bind
 * has to run first, because the other methods use the bound objects and components without a null
 * check.
 */
#include "game/rateus/RateUsManager.h"

#include <algorithm>
#include <array>

#include "game/analytics/EventsAnalytics.h"
#include "game/settings/MailLink.h"
#include "game/sound/SoundsManager.h"
#include "platform/Engine.h"
#include "state/SavedKeys.h"

namespace lumika {

namespace {

// The levels whose arrival asks the store for a review after a "yes", and the levels whose
// arrival removes the review object again (21 follows the request of the "yes" at 20).
constexpr std::array<int32_t, 4> kReviewLevels = {87, 177, 268, 353};
// Apart from 21, each entry is a review level plus one, so a level added to the list above needs
// its successor here, or its review object stays in the scene.
constexpr std::array<int32_t, 5> kReviewEndLevels = {21, 88, 178, 269, 354};
constexpr int32_t kQuestionLevel = 20;

template <size_t N>
bool OneOf(const std::array<int32_t, N>& levels, int32_t level) {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

}  // namespace

ComponentType RateUsManager::Describe() {
    return ComponentTypeBuilder<RateUsManager>("RateUsManager")
        .Operation("RateUsObject", &RateUsManager::RateUsObject)
        .Operation("ShowLocalRateUs", &RateUsManager::ShowLocalRateUs)
        .Operation("RateUsYesClick", &RateUsManager::RateUsYesClick)
        .Operation("RateUsNoClick", &RateUsManager::RateUsNoClick)
        .Operation("RateUsWriteUsClick", &RateUsManager::RateUsWriteUsClick)
        .Operation("RateUsCrossClick", &RateUsManager::RateUsCrossClick)
        .ReadOnlyField("NativeRateUs",
                       [](const RateUsManager& c) {
                           // The pointer is reported as the object's name, or as null when there
                           // is none.
                           return c.NativeRateUs != nullptr ? nlohmann::json(kReviewObject)
                                                            : nlohmann::json(nullptr);
                       })
        .Build();
}

void RateUsManager::Bind(SceneBinder& binder) {
    PopUpRateUs = binder.Object("PopUpRateUs");
    PopUpRateUsCrossClickBox = binder.Object("PopUpRateUsCrossClickBox");
    PopUpRateUStep2_Yes = binder.Object("PopUpRateUStep2_Yes");
    PopUpRateUStep2_No = binder.Object("PopUpRateUStep2_No");
    ShopBackgroundFull = binder.Object("ShopBackgroundFull");
    RateUsBtnSetting = binder.Object("RateUsBtnSetting");
    SettingsButtonsBlock = binder.Object("SettingsButtonsBlock");
    // Both components are looked up on this component's own object, by its name.
    const std::string& self = gameObject().Name();
    eventsanalytics = binder.ComponentOf<EventsAnalytics>(self, "EventsAnalytics");
    soundsManager = binder.ComponentOf<SoundsManager>(self, "SoundsManager");
}

// The block is laid out with room for the rate-us button; only a "yes" keeps it.
void RateUsManager::Start() {
    const Prefs& prefs = engine().prefs();
    // No saved answer counts the same as a "no". The block shrinks from its laid-out height, so
    // this must run once per loaded scene: a second run would take off another 198.
    if (!keys::DoYouLoveTheGame.Exists(prefs) || keys::DoYouLoveTheGame.Is(prefs, "no")) {
        RateUsBtnSetting->SetActive(false);
        GrowSettingsBlock(-kRateUsButtonHeight);
    }
}

void RateUsManager::GrowSettingsBlock(float by) {
    RectTransform& block = SettingsButtonsBlock->rectTransform();
    const Rect rect = block.rect();
    // The width is kept and a negative amount shrinks the block: a height of 1000 becomes 802 with
    // -198, and 1000 again once a "yes" adds the 198 back.
    block.SetSize({rect.width, rect.height + by});
}

void RateUsManager::RateUsObject() {
    Prefs& prefs = engine().prefs();
    if (!keys::IsLevelCompleted.IsFalse(prefs)) {
        return;
    }
    const int32_t level = keys::LevelNumberSaved.Get(prefs);
    // Tested before the saved answer, so level 20 asks again even when a "yes" or "no" is already
    // stored.
    if (level == kQuestionLevel) {
        ShowLocalRateUs();
        return;
    }
    if (!keys::DoYouLoveTheGame.Is(prefs, "yes")) {
        return;
    }
    // With a "yes" stored, arriving at 87 makes the review object and arriving at 88 removes it.
    // The two lists share no level, so the order of the tests does not matter.
    if (OneOf(kReviewLevels, level)) {
        StartReviewRequest();
    } else if (OneOf(kReviewEndLevels, level)) {
        RemoveReviewObject();
    }
}

// One review object at a time: an arrival reported again while a request is made asks the
// store once.
void RateUsManager::StartReviewRequest() {
    // Searches the scene by name instead of testing NativeRateUs, because making the object does
    // not set that member.
    if (engine().scene().Find(kReviewObject) == nullptr) {
        engine().Instantiate(kReviewObject, "rManager");
    }
}

void RateUsManager::RemoveReviewObject() {
    // Looked up afresh for the same reason. Finding nothing is normal, for instance when the
    // object has already been removed.
    NativeRateUs = engine().scene().Find(kReviewObject);
    if (NativeRateUs != nullptr) {
        engine().Destroy(*NativeRateUs);
        // Cleared at once so that neither the member nor the field in Describe refers to a
        // destroyed object.
        NativeRateUs = nullptr;
    }
}

void RateUsManager::ShowLocalRateUs() {
    PopUpRateUs->SetActive(true);
    // Asked again (a level played twice): the question, not the last answer's step.
    PopUpRateUStep2_Yes->SetActive(false);
    PopUpRateUStep2_No->SetActive(false);
    // Hidden until an answer is given: the yes and no handlers show it, so the cross works only on
    // the second step.
    PopUpRateUsCrossClickBox->SetActive(false);
    ShopBackgroundFull->SetActive(true);
    soundsManager->Play_ShowPopupShop();
    eventsanalytics->Event_rate_us_popup();
}

void RateUsManager::RateUsYesClick() {
    soundsManager->Play_OdinaryClick();
    // Asks for the review right away, whatever the level; the later review levels depend on the
    // answer saved below.
    StartReviewRequest();
    PopUpRateUStep2_Yes->SetActive(true);
    PopUpRateUsCrossClickBox->SetActive(true);
    // Read again by RateUsObject on later arrivals and by Start, which then leaves the button and
    // the block's height alone.
    keys::DoYouLoveTheGame.Set(engine().prefs(), "yes");
    eventsanalytics->Event_rate_us_popup_yes_tap();
    eventsanalytics->Event_rate_us_positive_popup();
    // A second "yes" finds the button shown and the block already grown.
    if (!RateUsBtnSetting->ActiveSelf()) {
        RateUsBtnSetting->SetActive(true);
        GrowSettingsBlock(kRateUsButtonHeight);
    }
}

void RateUsManager::RateUsNoClick() {
    PopUpRateUsCrossClickBox->SetActive(true);
    PopUpRateUStep2_No->SetActive(true);
    soundsManager->Play_OdinaryClick();
    // Replaces an earlier "yes" as well: RateUsObject then stops at its answer check, and the next
    // Start hides the settings button.
    keys::DoYouLoveTheGame.Set(engine().prefs(), "no");
    eventsanalytics->Event_rate_us_popup_no_tap();
    eventsanalytics->Event_rate_us_negative_popup();
}

void RateUsManager::RateUsWriteUsClick() {
    PopUpRateUs->SetActive(false);
    const Application& app = engine().application();
    engine().application().OpenURL(MailLink(
        "Review", {engine().settings().supportEmail, keys::Custom_user_id.Get(engine().prefs()),
                   app.version, app.operatingSystem, app.deviceModel}));
    eventsanalytics->Event_rate_us_negative_popup_contact_us_tap();
    // ShowLocalRateUs shows the background together with the popup, so each way out has to hide
    // both; otherwise the background would stay up with no popup on it.
    ShopBackgroundFull->SetActive(false);
}

void RateUsManager::RateUsCrossClick() {
    // Has to be asked before the popup is hidden: an object under an inactive parent is not active
    // in the hierarchy, so a step inside the popup would then always read as closed. The cross
    // appears only after an answer, so when the "yes" step is not showing, the answer was "no".
    if (PopUpRateUStep2_Yes->ActiveInHierarchy()) {
        eventsanalytics->Event_rate_us_positive_popup_close_tap();
    } else {
        eventsanalytics->Event_rate_us_negative_popup_close_tap();
    }
    PopUpRateUs->SetActive(false);
    ShopBackgroundFull->SetActive(false);
    soundsManager->Play_OdinaryClick();
}

}  // namespace lumika
