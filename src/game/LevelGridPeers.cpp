/*
 * Answers the board sizing by passing its calls on to the input tutorial, the tutorial overlay and
 * WinScreenLogic, with no state of its own.
 */
#include "game/LevelGridPeers.h"

#include "boosters/InputTutorial.h"
#include "game/LevelPeers.h"
#include "game/WinScreenLogic.h"
#include "layout/TutorialOverlayLayout.h"
#include "platform/Engine.h"

namespace lumika {

void LevelGridPeers::TutorialInputLetter() {
    input_.TutorialInputLetter();
}

void LevelGridPeers::SizeTutorialOverlay(float cw, float ch, int columns, int rows) {
    Engine& engine = owner_.engine();
    overlay_.ResizeCells(engine.scene(), engine.prefs(), BoardCell{cw, ch}, columns, rows);
}

// Returned by reference, so the caller reads WinScreenLogic's own list, not a copy.
const std::vector<int32_t>& LevelGridPeers::HardLevels() const {
    return peers_.winScreenLogic->HardLevels;
}

const std::vector<int32_t>& LevelGridPeers::SuperHardLevels() const {
    return peers_.winScreenLogic->SuperHardLevels;
}

}  // namespace lumika
