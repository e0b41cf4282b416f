/*
 * Forwards the boosters' and tutorials' moves to the answer input and the board view, so a
 * scripted move runs the same code as a player's click.
 */
#include "game/level/LevelBoardMoves.h"

#include "game/board/BoardView.h"
#include "game/level/AnswerInput.h"
#include "platform/scene/GameObject.h"

namespace lumika {

void LevelBoardMoves::PlaceTile(int n) {
    answer_.OptionLetterClick(n);
}

void LevelBoardMoves::TakeBack(int k, bool quietly) {
    if (quietly) {
        answer_.IsPlayAnswerSound = false;  // the take-back sets it again
    }
    answer_.AnswerLetterClick(k);
}

void LevelBoardMoves::JudgeAnswer() {
    answer_.CheckTheAnswer();
}

void LevelBoardMoves::RedrawAnswer() {
    board_.UpdUserAnswerLettersTxt();
}

void LevelBoardMoves::RedrawTiles() {
    board_.PasteOptionLettersUI();
}

bool LevelBoardMoves::SlotShown(int k) const {
    // The range test comes first because slots count from 1 and the array from 0: slot 1 reads
    // index 0, while slot 0 is rejected unread.
    return k >= 1 && k <= keys::kAnswerSlots && board_.ObjAnswerLetters[k - 1]->ActiveSelf();
}

}  // namespace lumika
