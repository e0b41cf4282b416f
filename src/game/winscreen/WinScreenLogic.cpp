/*
 * Decides which buttons a won level shows and which normal levels offer the advert reward. Start
 * makes sure a planned offer level is saved, WinScreenClassicLevelReward moves the plan on once
 * the player has passed it, and WinScreenButtonsManagerUI compares the current level with it. Hard
 * and very hard levels offer the reward whatever the plan says. LevelDifficulty reads the same two
 * lists, which keeps the labels here and the coins there on the same levels.
 */
#include "game/winscreen/WinScreenLogic.h"

#include <algorithm>

#include "game/analytics/EventsAnalytics.h"
#include "game/sound/SoundsManager.h"
#include "platform/Engine.h"
#include "state/LegacyStoreOf.h"
#include "state/SavedKeys.h"

namespace lumika {

namespace {
// Where the advert reward is first offered when the old version left no plan.
constexpr int32_t kFirstOfferLevel = 12;
}  // namespace

ComponentType WinScreenLogic::Describe() {
    return ComponentTypeBuilder<WinScreenLogic>("WinScreenLogic")
        .Operation("WinScreenClassicLevelReward", &WinScreenLogic::WinScreenClassicLevelReward)
        .Operation("WinScreenButtonsManagerUI", &WinScreenLogic::WinScreenButtonsManagerUI)
        .Operation("SparksTurnOn", &WinScreenLogic::SparksTurnOn)
        .Operation("SparksTurnOff", &WinScreenLogic::SparksTurnOff)
        .Field("HardLevels", &WinScreenLogic::HardLevels)
        .Field("SuperHardLevels", &WinScreenLogic::SuperHardLevels)
        .ReadOnlyField("currentlevel", [](const WinScreenLogic& c) { return c.currentlevel; })
        .ReadOnlyField("randomint", [](const WinScreenLogic& c) { return c.randomint; })
        .ReadOnlyField("NextClassicLevelNumRewardButton",
                       [](const WinScreenLogic& c) { return c.NextClassicLevelNumRewardButton; })
        .Build();
}

void WinScreenLogic::Bind(SceneBinder& binder) {
    WinScreenRewardButton = binder.Object("WinButtonReward");
    WinScreenNoRewardButton = binder.Object("WinButtonNoReward");
    WinRewardCoinsUI = binder.TextOf("WinButtonRewordTxt");
    GameObject* row =
        binder.ObjectWith("WinButtonBoxAnim", &GameObject::horizontalLayout, "horizontal layout");
    // If the row was not found, the layout pointer becomes null here instead of null being
    // dereferenced.
    WinButtonBoxAnim = row != nullptr ? row->horizontalLayout.get() : nullptr;
    for (size_t i = 0; i < Sparks.size(); ++i) {
        Sparks[i] = binder.Object("Sparks" + std::to_string(i + 1));
    }
}

void WinScreenLogic::Start() {
    eventsanalytics = gameObject().GetComponent<EventsAnalytics>();
    soundsmanager = gameObject().GetComponent<SoundsManager>();
    Prefs& prefs = engine().prefs();
    // Only a store without the key is filled, so later starts keep the plan as it has moved on.
    // The value comes from the legacy store if it has one, else it is level 12.
    if (!keys::NextClassicLevelNumRewardButton.Exists(prefs)) {
        const auto legacy =
            LegacyStoreOf(engine()).GetInt(legacy::RewardWhenItWillBeOfferedNextTime);
        keys::NextClassicLevelNumRewardButton.Set(prefs, legacy.value_or(kFirstOfferLevel));
    }
}

bool WinScreenLogic::IsHardOrVeryHard(int32_t level) const {
    const auto in = [level](const std::vector<int32_t>& list) {
        return std::find(list.begin(), list.end(), level) != list.end();
    };
    return in(HardLevels) || in(SuperHardLevels);
}

// Moves the planned offer on when the level has gone past it. With level 25 and plan 24, lowest is
// 3; a draw of 4 plans level 28, or saves 30 if 28 is hard or very hard, since such a level offers
// the reward anyway.
void WinScreenLogic::WinScreenClassicLevelReward() {
    Prefs& prefs = engine().prefs();
    const int32_t level = keys::LevelNumberSaved.Get(prefs);
    if (level < 10) {
        return;
    }
    // The gap between offers grows with the level: the draw starts from 2 up to level 21, from 3
    // up to 31, from 4 up to 51 and from 5 beyond.
    const int32_t lowest = level <= 21 ? 2 : level <= 31 ? 3 : level <= 51 ? 4 : 5;
    const int32_t planned = keys::NextClassicLevelNumRewardButton.Get(prefs);
    // On the planned level itself the plan must stay, because WinScreenButtonsManagerUI offers the
    // reward only when the two numbers are equal.
    if (level <= planned) {
        return;
    }
    randomint = engine().random().Range(lowest, lowest + 3);
    // The next offer counts from the last planned one, so a player far ahead catches up
    // one step per level.
    NextClassicLevelNumRewardButton = planned + randomint;
    const int32_t next = NextClassicLevelNumRewardButton;
    // Only the saved value gets the shift by 2; the field keeps the number as drawn.
    keys::NextClassicLevelNumRewardButton.Set(prefs, IsHardOrVeryHard(next) ? next + 2 : next);
}

void WinScreenLogic::WinScreenButtonsManagerUI() {
    Prefs& prefs = engine().prefs();
    currentlevel = keys::LevelNumberSaved.Get(prefs);
    // The row keeps its padding between levels, so the two-button width is put back before the
    // cases below, and only the last one widens it.
    WinButtonBoxAnim->padding.left = 80;
    WinButtonBoxAnim->padding.right = 80;
    const bool hard =
        std::find(HardLevels.begin(), HardLevels.end(), currentlevel) != HardLevels.end();
    // A level on both lists shows "+36", which agrees with HardLevelCheck, where the hard list
    // also comes first.
    if (IsHardOrVeryHard(currentlevel)) {
        WinScreenRewardButton->SetActive(true);
        WinScreenNoRewardButton->SetActive(true);
        WinRewardCoinsUI->text = hard ? "+36" : "+60";
        return;
    }
    if (currentlevel == keys::NextClassicLevelNumRewardButton.Get(prefs)) {
        WinScreenRewardButton->SetActive(true);
        WinScreenNoRewardButton->SetActive(true);
        WinRewardCoinsUI->text = "+20";
        return;
    }
    WinScreenNoRewardButton->SetActive(true);
    // With a single button the wider padding takes 274 more from each side of the row.
    WinButtonBoxAnim->padding.left = 354;
    WinButtonBoxAnim->padding.right = 354;
}

// Lights one spark per call, the first that is still off. Once all fourteen are on, a further call
// changes nothing.
void WinScreenLogic::SparksTurnOn() {
    for (GameObject* spark : Sparks) {
        if (!spark->ActiveSelf()) {
            spark->SetActive(true);
            return;
        }
    }
}

void WinScreenLogic::SparksTurnOff() {
    for (GameObject* spark : Sparks) {
        spark->SetActive(false);
    }
}

}  // namespace lumika
