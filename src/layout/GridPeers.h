#pragma once

#include <cstdint>
#include <vector>

namespace lumika {

// What the board sizing needs of the level controller and the win screen's component. The
// controller hands it in when the scene binds, so this folder needs nothing of theirs.
class GridPeers {
public:
    virtual ~GridPeers() = default;

    // The letter-input tutorial's check, which ends by sizing the grid again.
    virtual void TutorialInputLetter() = 0;
    // Sizes the tutorial overlay's copy of the board; its zoom box follows the board's picture
    // cell (the cell's width and height, before the smaller is taken).
    virtual void SizeTutorialOverlay(float cw, float ch, int columns, int rows) = 0;
    // The scene's lists of hard and very hard levels.
    virtual const std::vector<int32_t>& HardLevels() const = 0;
    virtual const std::vector<int32_t>& SuperHardLevels() const = 0;
};

}  // namespace lumika
