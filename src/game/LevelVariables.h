#pragma once

#include "analytics/CustomUserId.h"
#include "boosters/InputTutorial.h"
#include "boosters/RemoveBooster.h"
#include "boosters/RemoveBoosterTutorial.h"
#include "boosters/RevealBooster.h"
#include "boosters/RevealTutorial.h"
#include "boosters/TutorialOverlay.h"
#include "boosters/WrongLetterTutorial.h"
#include "devtools/DevCoins.h"
#include "devtools/DevSaveMove.h"
#include "economy/CoinBalance.h"
#include "economy/ProblemPopups.h"
#include "economy/RewardedAdverts.h"
#include "economy/ShopOffer.h"
#include "game/AnswerInput.h"
#include "game/BoardView.h"
#include "game/LegacyMigration.h"
#include "game/LevelBoardMoves.h"
#include "game/LevelDifficulty.h"
#include "game/LevelGeneration.h"
#include "game/LevelGridPeers.h"
#include "game/LevelPeers.h"
#include "game/LevelStartup.h"
#include "game/NextLevel.h"
#include "game/PressGuard.h"
#include "game/WinScreen.h"
#include "game/WinScreenReward.h"
#include "layout/TutorialOverlayLayout.h"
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
    RevealBooster reveal;
    RemoveBooster remove;
    TutorialOverlay tutorialOverlay;
    InputTutorial inputTutorial;
    RevealTutorial revealTutorial;
    RemoveBoosterTutorial removeBoosterTutorial;
    WrongLetterTutorial wrongLetterTutorial;
    TutorialOverlayLayout tutorialLayout;
    LevelGridPeers gridPeers;
};

}  // namespace lumika
