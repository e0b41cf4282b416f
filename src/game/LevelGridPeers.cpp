#include "game/LevelGridPeers.h"

#include "game/LevelPeers.h"
#include "game/WinScreenLogic.h"
#include "layout/DynamicGrid.h"

namespace lumika {

// The input tutorial's check ends by sizing the grid; until the tutorials are in, the sizing
// is all there is to it.
void LevelGridPeers::TutorialInputLetter() {
    peers_.grid->ResizeCells();
}

const std::vector<int32_t>& LevelGridPeers::HardLevels() const {
    return peers_.winScreenLogic->HardLevels;
}

const std::vector<int32_t>& LevelGridPeers::SuperHardLevels() const {
    return peers_.winScreenLogic->SuperHardLevels;
}

}  // namespace lumika
