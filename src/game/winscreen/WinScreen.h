#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/board/AnswerBox.h"
#include "game/winscreen/WinScreenPeers.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FeatureUnit.h"
#include "state/CoinPayout.h"

namespace lumika {

class GameObject;
class Image;
class LevelDifficulty;
class LevelAdvance;
class ParticleAttractor;
class PressGuard;
class SceneBinder;
class Text;

// The win screen of a solved level: opening it, the turning ray wheel, and the two continue
// buttons, which pay the level's coins in a count-up and move on to the next level.
class WinScreen : public FeatureUnit {
public:
    WinScreen(Component& owner, const WinScreenPeers& peers, PressGuard& press,
              const LevelDifficulty& difficulty, LevelAdvance& nextLevel)
        : FeatureUnit(owner),
          peers_(peers),
          press_(press),
          difficulty_(difficulty),
          nextLevel_(nextLevel) {}
    static void Describe(UnitTable<WinScreen>& table);
    void Bind(SceneBinder& binder);

    void WinScreenActivate();
    // The level is won and its win screen is up: judging the same answer again wins nothing.
    // (A restart on a won level finds the win screen closed, and opens it again.)
    bool IsOpen() const;
    void YellowBtnWinScreenClick();
    void WhiteBtnWinScreenClick();
    // Every frame while the level is won: the ray wheel turns clockwise at 30 degrees a second.
    void RotateWinscreenCarusel();

    // The one way a press or a watched advert chooses how the level on screen pays. The frame
    // that chooses saves the coins as owed and the level as being left (CoinPayout.h), so a
    // quit from then on still pays them once and goes on to the next level. False, and nothing
    // saved, when the level has chosen already: a word is won once.
    bool LevelCanChoosePayout() const;
    CoinPayout ChoosePayout(CountUpPlan plan, int32_t rewardWorth);

    // What a level that chose was paid, and what a watched advert makes it worth.
    struct ChosenPayout {
        int32_t level = 0;
        int32_t paid = 0;
        int32_t rewardWorth = 0;
    };
    // The payout `level` chose in this run, or null. Every level's is kept: an advert's reward
    // may come late, after later levels have chosen theirs.
    ChosenPayout* chosen(int32_t level);

    GameObject* WinscreenBack = nullptr;
    GameObject* WinScreenBackground = nullptr;
    GameObject* WinCarusel = nullptr;
    GameObject* WinCaruselImg = nullptr;
    GameObject* WinPicsBox = nullptr;
    GameObject* WinButtonBoxAnim = nullptr;
    GameObject* WinAnswerLettersButtonsLayout = nullptr;
    Text* WinRightWord = nullptr;
    AnswerSlots WinAnswerLetters{};
    std::array<Text*, keys::kAnswerSlots> WinTextAnswerLetters{};
    GameObject* WinAnswerGridPosition = nullptr;
    GameObject* WinCongratsImage = nullptr;
    std::array<GameObject*, 11> WinAnimCoins{};
    ParticleAttractor* WinScreenCoinsAttractorPoint = nullptr;
    GameObject* WinNoRewardCoinsEffect_TimeRate = nullptr;
    GameObject* WinNoRewardCoinsEffect4 = nullptr;
    GameObject* WinScreenFlashEffect = nullptr;
    GameObject* BlockButtonsWinScreen = nullptr;
    GameObject* BlockScreenAfterAnimationFull = nullptr;
    GameObject* BlockScreenAfterAnimation = nullptr;
    GameObject* WinButtonReward = nullptr;
    GameObject* WinSettingsHeader = nullptr;
    GameObject* ExpandedPicBox = nullptr;

private:
    Sequence YellowContinueSequence(CoinPayout payout, bool hard);
    Sequence WhiteContinueSequence(CoinPayout payout);
    // The continue buttons' count-up: four equal parts, then the rest.
    CountUpPlan ContinuePlan(double waitAfterPart, std::optional<double> waitAfterRest) const;

    const WinScreenPeers& peers_;
    PressGuard& press_;
    const LevelDifficulty& difficulty_;
    LevelAdvance& nextLevel_;
    std::vector<ChosenPayout> chosen_;
};

}  // namespace lumika
