/*
 * Turns the saved level number into one of three fixed sets of coins, sprites and texts, and
 * writes that set to the scene. HardLevelCheck looks the number up in the lists held by
 * WinScreenLogic, fills the two coin fields and saves the difficulty name. WinScreen and
 * WinScreenReward take their amounts from those fields, and the yellow button takes its timing
 * from the saved name, so the check has to run for a level before that level pays.
 */
#include "game/winscreen/LevelDifficulty.h"

#include <algorithm>

#include "game/winscreen/WinScreenLogic.h"
#include "platform/Engine.h"
#include "state/SavedKeys.h"

namespace lumika {

namespace {

// One row per difficulty, filled by position, so a new field must go in at the same place in all
// three constants. The pointers refer to string literals, which live as long as the program.
struct DifficultyLook {
    // Saved by HardLevelCheck and compared with "Hard" and "SuperHard" by the yellow button, so a
    // changed spelling here must be changed there too.
    const char* eventName;
    int32_t continueCoins;
    // The whole worth of the level with an advert, not an extra on top of continueCoins: a hard
    // level that already paid 12 has 36 - 12 = 24 left to pay.
    int32_t rewardCoins;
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

// The colour and the font are not read here, because HardLevelCheck skips them when congratsText
// is null.
constexpr DifficultyLook kNormal{"Normal", 4,       20,      96,           "WheelNew7",
                                 nullptr,  {},      nullptr, "answerback", "answers_letter",
                                 nullptr,  nullptr, nullptr};
// The 36 here and the 60 and 20 of the other two rows appear again as button labels in
// WinScreenLogic::WinScreenButtonsManagerUI. Change them together, or the button promises a
// different sum from the one paid.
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

bool Contains(const std::vector<int32_t>& levels, int32_t level) {
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

}  // namespace

void LevelDifficulty::Describe(UnitTable<LevelDifficulty>& table) {
    table.Operation("HardLevelCheck", &LevelDifficulty::HardLevelCheck)
        .Field("ClassicLevelPlusCoins", &LevelDifficulty::ClassicLevelPlusCoins)
        .Field("ClussicLevelAndRewardPlusCoins", &LevelDifficulty::ClussicLevelAndRewardPlusCoins);
}

void LevelDifficulty::Bind(SceneBinder& b) {
    const auto image = [&b](std::string_view name) {
        return b.ObjectWith(name, &GameObject::image, "image");
    };
    PlusCoinsTxt = b.ObjectWith("PlusCoinsTxt", &GameObject::text, "text");
    WinCaruselImg = image("WinCaruselImg");
    WinCongratsHardLevel = b.ObjectWith("WinCongratsHardLevel", &GameObject::text, "text");
    WinGridLayoutAnswer = b.ImageOf("WinGridLayoutAnswer");
    // The scene counts its letter boxes from 1 and the array from 0, so "WinAnswerLetter1" lands
    // in element 0.
    for (size_t k = 1; k <= WinAnswerLetters.size(); ++k) {
        WinAnswerLetters[k - 1] = image("WinAnswerLetter" + std::to_string(k));
    }
    HardLevelSmall = image("HardLevelSmall");
    HardLevelBig = image("HardLevelBig");
    HardLevelBigTxt = b.TextOf("HardLevelBigTxt");
}

void LevelDifficulty::HardLevelCheck() {
    Prefs& store = prefs();
    const int32_t level = keys::LevelNumberSaved.Get(store);
    const WinScreenLogic& lists = *peers_.winScreenLogic;
    // The hard list is asked first, so a level on both lists counts as hard. A level on neither,
    // or empty lists, gives the normal look.
    const DifficultyLook& look = Contains(lists.HardLevels, level)        ? kHard
                                 : Contains(lists.SuperHardLevels, level) ? kSuperHard
                                                                          : kNormal;
    ClassicLevelPlusCoins = look.continueCoins;
    ClussicLevelAndRewardPlusCoins = look.rewardCoins;
    keys::EventLevelDifficulty.Set(store, look.eventName);
    PlusCoinsTxt->text->text = "+" + std::to_string(look.continueCoins);
    PlusCoinsTxt->rectTransform().sizeDelta.x = look.plusCoinsWidth;
    WinCaruselImg->image->sprite = look.wheel;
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
    // A normal level has to hide both objects itself, since a hard level before it may have left
    // them on.
    if (look.badge == nullptr) {
        HardLevelBig->SetActive(false);
        HardLevelSmall->SetActive(false);
        return;
    }
    HardLevelSmall->image->sprite = look.badge;
    HardLevelBig->image->sprite = look.banner;
    HardLevelBigTxt->text = look.bannerText;
    // On a level that is already won, the sprites and the text are still set, but the banner is
    // not shown again and no badge sequence starts.
    if (keys::IsLevelCompleted.IsFalse(store)) {
        HardLevelBig->SetActive(true);
        StartSequence(HardLevelSmallSequence());
    }
}

// Runs on after HardLevelCheck has returned, so the badge appears 2.5 seconds after the banner was
// switched on.
Sequence LevelDifficulty::HardLevelSmallSequence() {
    co_await WaitSeconds(2.5);
    HardLevelSmall->SetActive(true);
}

}  // namespace lumika
