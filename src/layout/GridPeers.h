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
    // The scene's lists of hard and very hard levels.
    virtual const std::vector<int32_t>& HardLevels() const = 0;
    virtual const std::vector<int32_t>& SuperHardLevels() const = 0;
};

}  // namespace lumika
