#pragma once

#include <cstdint>

#include "game/winscreen/WinScreenPeers.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FeatureUnit.h"
#include "state/CoinPayout.h"

namespace lumika {

class GameObject;
class LevelDifficulty;
class LevelAdvance;
class PressGuard;
class ProblemPopups;
class RewardedAdverts;
class SceneBinder;
class WinScreen;

// The win screen's reward button: an advert watched to the end pays the level's larger
// reward instead of its base coins, counted in, and moves on to the next level as the
// continue buttons do.
class WinScreenReward : public FeatureUnit {
public:
    WinScreenReward(Component& owner, const WinScreenPeers& peers, PressGuard& press,
                    WinScreen& winScreen, LevelAdvance& nextLevel,
                    const LevelDifficulty& difficulty, ProblemPopups& popups,
                    const RewardedAdverts& adverts)
        : FeatureUnit(owner),
          peers_(peers),
          press_(press),
          winScreen_(winScreen),
          nextLevel_(nextLevel),
          difficulty_(difficulty),
          popups_(popups),
          adverts_(adverts) {}
    static void Describe(UnitTable<WinScreenReward>& table);
    void Bind(SceneBinder& binder);

    void RewardBtnCkickWinScreen();
    // After a watched advert started here: the buttons blocked and the reward sequence.
    void RewardClosedUpdUI();
    // A watched advert that was shown on the win screen of `level`. While that win screen
    // waits for its choice, the reward sequence; when a continue chose first (the reward came
    // late), the level is topped up to the reward's amount instead.
    void RewardWatchedOnLevel(int32_t level);

    GameObject* WinRewardCoinsEffect_TimeRate = nullptr;
    GameObject* WinButtonRewardUIParticle = nullptr;

private:
    Sequence RewardBtnWinScreenClickSequence(CoinPayout payout);
    void TopUp(int32_t level);
    // The popup in front of a quieted win screen.
    void ShowProblem(bool offline);

    const WinScreenPeers& peers_;
    PressGuard& press_;
    WinScreen& winScreen_;
    LevelAdvance& nextLevel_;
    const LevelDifficulty& difficulty_;
    ProblemPopups& popups_;
    const RewardedAdverts& adverts_;
};

}  // namespace lumika
