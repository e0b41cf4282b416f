// The look and the coins of normal, hard and very hard levels.
#include <algorithm>

#include "game/LevelVariables.h"
#include "game/WinScreenLogic.h"
#include "platform/Engine.h"

namespace lumika {

namespace {

// One row of settings per difficulty, which HardLevelCheck copies onto the scene. The string
// pointers name sprites and fonts or hold shown text. Null is allowed only where HardLevelCheck
// tests for it first.
struct DifficultyLook {
    const char* eventName;
    int32_t continueCoins;
    int32_t rewardCoins;
    // Must fit the "+" text built from continueCoins: 96 goes with the one-digit "+4", 144 with
    // "+12" and "+20".
    float plusCoinsWidth;
    const char* wheel;
    const char* congratsText;  // null: no difficulty line on the win screen
    Color congratsColor;
    const char* congratsFont;
    const char* winAnswerBox;
    const char* winAnswerLetter;
    const char* badge;  // null: banner and badge are left as they are
    const char* banner;
    const char* bannerText;
};

// The empty colour and null font are never applied, because a null congratsText skips the whole
// line; the null badge likewise skips the banner fields.
constexpr DifficultyLook kNormal{"Normal", 4,       20,      96,           "WheelNew7",
                                 nullptr,  {},      nullptr, "answerback", "answers_letter",
                                 nullptr,  nullptr, nullptr};
// Colour parts are fractions of 255: this one is 232, 97, 36.
constexpr DifficultyLook kHard{"Hard",
                               12,
                               36,
                               144,
                               "HardLevelWheelNew2",
                               "Сложный уровень",
                               {0.9098039f, 0.38039216f, 0.14117648f, 1},
                               "ru_Hard_Rubik_Bold",
                               "HardLevelLayoutAnswer",
                               "AnswerLetterHardLevel",
                               "HardlevelLayoutSmall",
                               "HardLevelLayoutBig",
                               "СЛОЖНЫЙ УРОВЕНЬ"};
constexpr DifficultyLook kSuperHard{"SuperHard",
                                    20,
                                    60,
                                    144,
                                    "SuperHardLevelWheelNew",
                                    "Очень сложный уровень",
                                    {0.99215686f, 0.17254902f, 0.22745098f, 1},
                                    "ru_SuperHard_Rubik_Bold",
                                    "SuperHardLevelLayoutAnswer",
                                    "AnswerLetterSuperHardLevel",
                                    "SuperHardlevelLayoutSmall",
                                    "SuperHardLevelLayoutBig",
                                    "ОЧЕНЬ СЛОЖНЫЙ УРОВЕНЬ"};

// Linear search; an empty list holds no level, so every level then counts as normal.
bool Contains(const std::vector<int32_t>& levels, int32_t level) {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

}  // namespace

// Picks one row for the saved level and applies it to the coin fields, the win screen and the
// board's banner and badge. It needs the bound scene objects and the saved level number, so
// LevelGenerateData calls it last, and a restored board needs it as well.
void LevelVariables::HardLevelCheck() {
    Prefs& store = prefs();
    const int32_t level = store.GetInt("LevelNumberSaved");
    // The hard list is asked first, so a level found in both lists is hard, and one in neither is
    // normal.
    const DifficultyLook& look = Contains(winScreenLogic->HardLevels, level)        ? kHard
                                 : Contains(winScreenLogic->SuperHardLevels, level) ? kSuperHard
                                                                                    : kNormal;
    ClassicLevelPlusCoins = look.continueCoins;
    ClussicLevelAndRewardPlusCoins = look.rewardCoins;
    store.SetString("EventLevelDifficulty", look.eventName);
    const std::string plusCoins = "+" + std::to_string(look.continueCoins);
    PlusCoinsTxt->text->text = plusCoins;
    PlusCoinsTxt->rectTransform().sizeDelta.x = look.plusCoinsWidth;
    PlusCoinsTxt->text->text = plusCoins;
    WinCaruselImg->image->sprite = look.wheel;
    // Set in both directions, so a normal level played after a hard one hides the line again.
    WinCongratsHardLevel->SetActive(look.congratsText != nullptr);
    if (look.congratsText != nullptr) {
        WinCongratsHardLevel->text->text = look.congratsText;
        WinCongratsHardLevel->text->color = look.congratsColor;
        WinCongratsHardLevel->text->font = look.congratsFont;
    }
    WinGridLayoutAnswer->sprite = look.winAnswerBox;
    for (GameObject* slot : WinAnswerLetters) {
        slot->image->sprite = look.winAnswerLetter;
    }
    // A normal level has no sprites to assign, so it hides both objects and leaves before the null
    // pointers below are used.
    if (look.badge == nullptr) {
        HardLevelBig->SetActive(false);
        HardLevelSmall->SetActive(false);
        return;
    }
    HardLevelSmall->image->sprite = look.badge;
    HardLevelBig->image->sprite = look.banner;
    HardLevelBigTxt->text = look.bannerText;
    // The banner belongs to a level still being played; when the saved flag says the level is
    // already won, only the sprites and text are updated.
    if (store.GetString("IsLevelCompleted") == "false") {
        HardLevelBig->SetActive(true);
        StartSequence(HardLevelSmallSequence());
    }
}

// Runs on after HardLevelCheck has returned, so the big banner appears at once and the small badge
// joins it 2.5 seconds later.
Sequence LevelVariables::HardLevelSmallSequence() {
    co_await WaitSeconds(2.5);
    HardLevelSmall->SetActive(true);
}

}  // namespace lumika
