#pragma once

#include <array>

#include "game/level/LevelPeers.h"
#include "game/winscreen/LevelAdvance.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FeatureUnit.h"
#include "state/SavedKeys.h"

namespace lumika {

class BoardView;
class GameObject;
class Image;
class LevelDifficulty;
class LevelGeneration;
class SceneBinder;
class Text;
class WinScreen;

// Leaving a won level: back to the board, the next-level reset, and the next level or, after
// the last one, the no-new-levels popup.
class NextLevel : public FeatureUnit, public LevelAdvance {
public:
    NextLevel(Component& owner, const LevelPeers& peers, BoardView& board, WinScreen& winScreen,
              LevelDifficulty& difficulty, LevelGeneration& generation)
        : FeatureUnit(owner),
          peers_(peers),
          board_(board),
          winScreen_(winScreen),
          difficulty_(difficulty),
          generation_(generation) {}
    static void Describe(UnitTable<NextLevel>& table);
    void Bind(SceneBinder& binder);

    // The steps every way off the win screen ends in: the level number up by one, the board
    // back, the reset, and the next level or the end.
    void RaiseLevelAndShowNext() override;

    void NextLevelEnableDiableObjects();
    void NextLevelClearPreviousData();
    void CheckDoesNextLevelExist();
    // The rate button of the no-new-levels popup: the game's page in the store.
    void CoomingSoonRateUs_Click();

    GameObject* Header_ = nullptr;
    GameObject* AnswerBox = nullptr;
    GameObject* GridLettersLine1 = nullptr;
    GameObject* GridLettersLine2 = nullptr;
    GameObject* Buttons = nullptr;
    GameObject* WinButtonNoReward = nullptr;
    Image* WinButtonNoRewardCoinsImg = nullptr;
    Text* WinButtonNoRewardTxt = nullptr;
    Text* WinButtonNoRewardTxt2dLine = nullptr;
    Text* WinButtonRewordTxt = nullptr;
    GameObject* WinButtonRewardUIParticle = nullptr;
    GameObject* PopUpComingSoon = nullptr;
    Image* Background = nullptr;
    std::array<GameObject*, keys::kAnswerSlots> TutorAnswerLetters{};

private:
    // No level left: the popup over the background, the win screen's blockers gone.
    void ShowNoNewLevels();

    const LevelPeers& peers_;
    BoardView& board_;
    WinScreen& winScreen_;
    LevelDifficulty& difficulty_;
    LevelGeneration& generation_;
};

}  // namespace lumika
