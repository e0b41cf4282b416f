#pragma once

#include "game/board/BoardMoves.h"

namespace lumika {

class AnswerInput;
class BoardView;

// The boosters' and tutorials' moves on the board, made with the controller's own answer input
// and drawing.
class LevelBoardMoves final : public BoardMoves {
public:
    LevelBoardMoves(AnswerInput& answer, BoardView& board) : answer_(answer), board_(board) {}

    void PlaceTile(int n) override;
    void TakeBack(int k, bool quietly) override;
    void JudgeAnswer() override;
    void RedrawAnswer() override;
    void RedrawTiles() override;
    bool SlotShown(int k) const override;

private:
    AnswerInput& answer_;
    BoardView& board_;
};

}  // namespace lumika
