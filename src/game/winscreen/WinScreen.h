#pragma once

#include <array>

#include "game/board/AnswerBox.h"
#include "game/winscreen/WinScreenPeers.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FeatureUnit.h"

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
    Sequence YellowContinueSequence();
    Sequence WhiteContinueSequence();

    const WinScreenPeers& peers_;
    PressGuard& press_;
    const LevelDifficulty& difficulty_;
    LevelAdvance& nextLevel_;
};

}  // namespace lumika
