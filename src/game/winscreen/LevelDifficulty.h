#pragma once

#include <array>
#include <cstdint>

#include "game/board/AnswerBox.h"
#include "game/winscreen/WinScreenPeers.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FeatureUnit.h"

namespace lumika {

class GameObject;
class Image;
class SceneBinder;
class Text;

// The look and the coins of normal, hard and very hard levels, by the scene's lists of hard
// and very hard levels.
class LevelDifficulty : public FeatureUnit {
public:
    LevelDifficulty(Component& owner, const WinScreenPeers& peers)
        : FeatureUnit(owner), peers_(peers) {}
    static void Describe(UnitTable<LevelDifficulty>& table);
    void Bind(SceneBinder& binder);

    // Classifies the current level and applies its coins, win screen look and banner.
    void HardLevelCheck();

    int32_t ClassicLevelPlusCoins = 4;
    int32_t ClussicLevelAndRewardPlusCoins = 20;

    GameObject* PlusCoinsTxt = nullptr;
    GameObject* WinCaruselImg = nullptr;
    GameObject* WinCongratsHardLevel = nullptr;
    Image* WinGridLayoutAnswer = nullptr;
    AnswerSlots WinAnswerLetters{};
    GameObject* HardLevelSmall = nullptr;
    GameObject* HardLevelBig = nullptr;
    Text* HardLevelBigTxt = nullptr;

private:
    // The big banner gives way to the small badge.
    Sequence HardLevelSmallSequence();

    const WinScreenPeers& peers_;
};

}  // namespace lumika
