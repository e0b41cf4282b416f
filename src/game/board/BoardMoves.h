#pragma once

namespace lumika {

// What the boosters and tutorials do to the board, as a player's taps would: the level
// controller hands in its answer input and board drawing through this, so these folders need
// nothing of the controller's own.
class BoardMoves {
public:
    virtual ~BoardMoves() = default;

    // A tap on option tile n (1..12): its letter into the first free shown slot.
    virtual void PlaceTile(int n) = 0;
    // A tap on answer slot k (1..8): its letter back to its tile; `quietly` without the sound.
    virtual void TakeBack(int k, bool quietly) = 0;
    virtual void JudgeAnswer() = 0;
    virtual void RedrawAnswer() = 0;
    virtual void RedrawTiles() = 0;
    // Whether answer slot k takes part (it is shown for the word's length).
    virtual bool SlotShown(int k) const = 0;
};

}  // namespace lumika
