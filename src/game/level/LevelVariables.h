#pragma once

#include "game/adverts/ProblemPopups.h"
#include "game/adverts/RewardedAdverts.h"
#include "game/analytics/CustomUserId.h"
#include "game/board/BoardView.h"
#include "game/boosters/BoosterCharge.h"
#include "game/boosters/RemoveBooster.h"
#include "game/boosters/RevealBooster.h"
#include "game/devtools/DevCoins.h"
#include "game/devtools/DevSaveMove.h"
#include "game/level/AnswerInput.h"
#include "game/level/LegacyMigration.h"
#include "game/level/LevelBoardMoves.h"
#include "game/level/LevelDecision.h"
#include "game/level/LevelGeneration.h"
#include "game/level/LevelPeers.h"
#include "game/level/LevelStartup.h"
#include "game/level/NextLevel.h"
#include "game/shop/CoinBalance.h"
#include "game/shop/ShopOffer.h"
#include "game/tutorials/InputTutorial.h"
#include "game/tutorials/RemoveBoosterTutorial.h"
#include "game/tutorials/RevealTutorial.h"
#include "game/tutorials/TutorialOverlay.h"
#include "game/tutorials/WrongLetterTutorial.h"
#include "game/winscreen/LevelDifficulty.h"
#include "game/winscreen/PressGuard.h"
#include "game/winscreen/WinScreen.h"
#include "game/winscreen/WinScreenReward.h"
#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace lumika {

// The level controller: the hub every board, booster and win-screen button calls, seen from
// outside as one component ("LevelVariables.OptionLetterClick(4)"). Each feature is a unit of
// its own; the controller owns them, hands each the others it needs, and runs their lifecycle.
// All board state lives in Prefs; the operations write the keys first and redraw from them.
class LevelVariables : public Component {
public:
    LevelVariables();
    static ComponentType Describe();

    void Bind(SceneBinder& binder) override;
    void Awake() override;
    void Start() override;
    void Update() override;

    LevelPeers peers;
    LevelStartup startup;
    PressGuard press;
    BoardView board;
    LevelDifficulty difficulty;
    LevelGeneration generation;
    LevelDecision decision;
    WinScreen winScreen;
    NextLevel nextLevel;
    AnswerInput answer;
    LegacyMigration migration;
    CustomUserId customUserId;
    CoinBalance coinBalance;
    DevCoins devCoins;
    DevSaveMove devSaveMove;
    ProblemPopups popups;
    RewardedAdverts adverts;
    ShopOffer shop;
    WinScreenReward winReward;
    LevelBoardMoves boardMoves;
    BoosterCharge boosterCharge;
    RevealBooster reveal;
    RemoveBooster remove;
    TutorialOverlay tutorialOverlay;
    InputTutorial inputTutorial;
    RevealTutorial revealTutorial;
    RemoveBoosterTutorial removeBoosterTutorial;
    WrongLetterTutorial wrongLetterTutorial;

private:
    void ConnectNeighbours();
};

}  // namespace lumika
