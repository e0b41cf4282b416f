/*
 * Wires the level controller's units together and passes the component's lifecycle on to them. The
 * constructor hands out references, Bind finds the scene objects, and ConnectNeighbours then links
 * the components beside the controller. Awake brings the store up to date through migration and
 * owed coins, so that Start can decide the level from settled data. Update drives the coin
 * counter, the win screen's carousel and the last-seen countdown.
 */
#include "game/level/LevelVariables.h"

#include "game/adverts/AdsReward.h"
#include "game/analytics/EventsAnalytics.h"
#include "game/board/DynamicGrid.h"
#include "game/notifications/LocalNotifications.h"
#include "game/welcomeback/WelcomeBack.h"
#include "game/winscreen/WinScreenLogic.h"
#include "platform/Engine.h"
#include "state/CoinPayout.h"
#include "state/SavedKeys.h"
#include "state/Wallet.h"

namespace lumika {

// Members are built in the order the header declares them, whatever the order here. Several units
// receive references to units built later, such as generation, which gets reveal and remove. A
// unit's constructor may therefore keep such a reference but must not call through it.
LevelVariables::LevelVariables()
    : startup(*this),
      press(*this),
      board(*this),
      difficulty(*this, peers),
      generation(*this, peers, board, difficulty, reveal, remove,
                 {inputTutorial, revealTutorial, removeBoosterTutorial}),
      decision(*this, peers, startup, generation,
               {board,
                reveal,
                remove,
                {inputTutorial, revealTutorial, removeBoosterTutorial},
                answer,
                difficulty}),
      winScreen(*this, peers, press, difficulty, nextLevel),
      nextLevel(*this, peers, board, winScreen, difficulty, generation),
      answer(*this, peers, startup, board, winScreen, wrongLetterTutorial),
      migration(*this),
      customUserId(*this),
      coinBalance(*this),
      devCoins(*this),
      devSaveMove(*this),
      popups(*this, peers),
      adverts(*this, peers),
      shop(*this, peers, popups, adverts),
      winReward(*this, peers, press, winScreen, nextLevel, difficulty, popups, adverts),
      boardMoves(answer, board),
      boosterCharge(*this),
      reveal(*this, peers, boardMoves, boosterCharge),
      remove(*this, peers, boardMoves, boosterCharge),
      tutorialOverlay(*this),
      inputTutorial(*this, peers, tutorialOverlay, boardMoves),
      revealTutorial(*this, peers, tutorialOverlay, reveal),
      removeBoosterTutorial(*this, peers, tutorialOverlay, remove),
      wrongLetterTutorial(*this, peers, tutorialOverlay, boardMoves) {
    // Set in the body, when shop and winReward are already built. An advert's payout has two
    // routes: the shop's reward, or the win screen's, which also gets the level number. Both
    // callbacks hold this, so they are valid only as long as the controller lives at the same
    // address.
    adverts.OnPayout([this] { shop.PayAdvertReward(); },
                     [this](int32_t level) { winReward.RewardWatchedOnLevel(level); });
}

// Joins the units' own tables into one component type, so their operations are reached under the
// controller's name. The units decision, migration, boardMoves and boosterCharge are not added; a
// new unit with a Describe of its own needs a line here to be reachable.
ComponentType LevelVariables::Describe() {
    return ComponentTypeBuilder<LevelVariables>("LevelVariables")
        .AddUnit(&LevelVariables::startup)
        .AddUnit(&LevelVariables::press)
        .AddUnit(&LevelVariables::board)
        .AddUnit(&LevelVariables::generation)
        .AddUnit(&LevelVariables::answer)
        .AddUnit(&LevelVariables::difficulty)
        .AddUnit(&LevelVariables::winScreen)
        .AddUnit(&LevelVariables::nextLevel)
        .AddUnit(&LevelVariables::customUserId)
        .AddUnit(&LevelVariables::coinBalance)
        .AddUnit(&LevelVariables::devCoins)
        .AddUnit(&LevelVariables::devSaveMove)
        .AddUnit(&LevelVariables::popups)
        .AddUnit(&LevelVariables::adverts)
        .AddUnit(&LevelVariables::shop)
        .AddUnit(&LevelVariables::winReward)
        .AddUnit(&LevelVariables::reveal)
        .AddUnit(&LevelVariables::remove)
        .AddUnit(&LevelVariables::tutorialOverlay)
        .AddUnit(&LevelVariables::inputTutorial)
        .AddUnit(&LevelVariables::revealTutorial)
        .AddUnit(&LevelVariables::removeBoosterTutorial)
        .AddUnit(&LevelVariables::wrongLetterTutorial)
        .Build();
}

void LevelVariables::Bind(SceneBinder& binder) {
    // Comes first because the units share this one struct by reference and see its pointers filled
    // in from here on. The neighbours are looked up by the name of the controller's own object.
    peers.Bind(binder, gameObject().Name());
    press.Bind(binder);
    board.Bind(binder);
    difficulty.Bind(binder);
    decision.Bind(binder);
    answer.Bind(binder);
    winScreen.Bind(binder);
    nextLevel.Bind(binder);
    customUserId.Bind(binder);
    coinBalance.Bind(binder);
    popups.Bind(binder);
    shop.Bind(binder);
    winReward.Bind(binder);
    boosterCharge.Bind(binder);
    reveal.Bind(binder);
    remove.Bind(binder);
    tutorialOverlay.Bind(binder);
    inputTutorial.Bind(binder);
    revealTutorial.Bind(binder);
    removeBoosterTutorial.Bind(binder);
    wrongLetterTutorial.Bind(binder);
    // Stays last: it reads the pointers found above and hands bound units to other components.
    ConnectNeighbours();
}

// What the components beside the controller call back into, or read, once they are found.
void LevelVariables::ConnectNeighbours() {
    if (peers.ads != nullptr) {
        peers.ads->Connect(adverts);
    }
    if (peers.grid != nullptr) {
        tutorialOverlay.Connect(*peers.grid);
        // The glow needs both neighbours: the grid that is coloured and the win screen logic that
        // holds the hard and super-hard levels.
        if (peers.winScreenLogic != nullptr) {
            peers.grid->ColourGlowBy(peers.winScreenLogic->HardLevels,
                                     peers.winScreenLogic->SuperHardLevels);
        }
    }
    // The free hint letters are the reveal step without its charge.
    if (auto* notifications = gameObject().GetComponent<LocalNotifications>()) {
        notifications->ConnectBoard(reveal);
        // The gifts keep the last-seen time, so they measure the absence the letters read.
        if (const auto* welcome = gameObject().GetComponent<WelcomeBack>()) {
            notifications->ReadAbsence(welcome->IsDatesUpdated, welcome->MinutesDifferenceInt,
                                       welcome->HoursDifferenceInt);
        }
    }
}

void LevelVariables::Awake() {
    // Runs before the balance is read, since for an upgraded player the coins reach the save store
    // only here.
    migration.MigrateLegacyData();
    // Coins a count-up owed when the game last stopped are paid before anything reads them;
    // the counter counts them in.
    Prefs& prefs = engine().prefs();
    // Read before the owed coins are added, as the counter must start from the old total. With 300
    // saved and 50 owed, the wallet goes to 350 at once while the counter starts at 300.
    const int32_t before = Wallet(prefs).Balance();
    if (SettleOwedCoins(prefs) > 0) {
        coinBalance.CountFrom(before);
    }
    peers.Report(&EventsAnalytics::Event_launch);
}

// The first frame: the level is decided and shown last, after the shop's cool-down and the
// user id have started; the input tutorial's check follows 0.1 s later.
void LevelVariables::Start() {
    inputTutorial.StartFirstFrameCheck();
    shop.Start();
    customUserId.Start();
    decision.DecideLevel();
}

void LevelVariables::Update() {
    coinBalance.UpdBalance();
    // The flag is read from the store on each frame, so the carousel also turns after a restart on
    // a level saved as completed.
    if (keys::IsLevelCompleted.IsTrue(engine().prefs())) {
        winScreen.RotateWinscreenCarusel();
    }
    startup.CountDownLastSeen();
}

}  // namespace lumika
