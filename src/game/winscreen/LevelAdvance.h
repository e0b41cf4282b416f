#pragma once

namespace lumika {

// The way on from a won level, which every continue of the win screen ends in: the level
// number up by one, the board back, and the next level or, after the last, the no-new-levels
// popup. The level controller, which deals levels, implements it.
class LevelAdvance {
public:
    virtual ~LevelAdvance() = default;
    virtual void RaiseLevelAndShowNext() = 0;
};

}  // namespace lumika
