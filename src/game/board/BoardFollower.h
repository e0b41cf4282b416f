#pragma once

namespace lumika {

// One picture cell of the board's 2×2 grid, as the board's sizing computed it from the
// picture box: the width and the height each cell could take.
struct BoardCell {
    float cw = 0;
    float ch = 0;
};

// A copy of the board sized by the board's own rules whenever the board is sized: the tutorial
// overlay's. The board tells it its picture cell and the picture grids' shape.
class BoardFollower {
public:
    virtual ~BoardFollower() = default;
    virtual void FollowBoard(BoardCell cell, int columns, int rows) = 0;
};

}  // namespace lumika
