#pragma once

#include <cstdint>

#include "game/level/LevelGeneration.h"
#include "game/level/LevelPeers.h"
#include "platform/scene/FeatureUnit.h"

namespace lumika {

class AnswerInput;
class BoardView;
class GameObject;
class Image;
class LevelDifficulty;
class LevelStartup;
class RemoveBooster;
class RevealBooster;
class SceneBinder;

// The first frame's decision of what the player sees: a new deal of the saved level, the saved
// board as it was left, or, past the last level, the no-new-levels popup.
class LevelDecision : public FeatureUnit {
public:
    // What drawing a saved board calls, in the order it calls them.
    struct SavedBoard {
        BoardView& board;
        RevealBooster& reveal;
        RemoveBooster& remove;
        TutorialChecks tutorials;
        AnswerInput& answer;
        LevelDifficulty& difficulty;
    };

    LevelDecision(Component& owner, const LevelPeers& peers, LevelStartup& startup,
                  LevelGeneration& generation, SavedBoard saved)
        : FeatureUnit(owner),
          peers_(peers),
          startup_(startup),
          generation_(generation),
          saved_(saved) {}
    void Bind(SceneBinder& binder);

    void DecideLevel();

    Image* Background = nullptr;
    GameObject* PopUpComingSoon = nullptr;

private:
    // A win screen that chose its payout before the game stopped: the level it was leaving is
    // left now, as the finished sequence would have (its coins were paid at creation).
    int32_t GoPastWonLevel(int32_t level);
    void RestoreSavedLevel();
    void ShowNoNewLevels();

    const LevelPeers& peers_;
    LevelStartup& startup_;
    LevelGeneration& generation_;
    SavedBoard saved_;
};

}  // namespace lumika
