#pragma once

#include "game/level/LevelPeers.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FeatureUnit.h"

namespace lumika {

class Animator;
class BoardView;
class Image;
class LevelStartup;
class SceneBinder;
class WinScreen;
class WrongLetterTutorial;

// Building the answer from the tiles, taking letters back, and judging the answer. Every
// change writes the board keys first and then redraws from them.
class AnswerInput : public FeatureUnit {
public:
    AnswerInput(Component& owner, const LevelPeers& peers, const LevelStartup& startup,
                BoardView& board, WinScreen& winScreen, WrongLetterTutorial& wrongLetter)
        : FeatureUnit(owner),
          peers_(peers),
          startup_(startup),
          board_(board),
          winScreen_(winScreen),
          wrongLetter_(wrongLetter) {}
    static void Describe(UnitTable<AnswerInput>& table);
    void Bind(SceneBinder& binder);

    // The tile's letter into the first free shown slot; then the wrong-letter tutorial's check.
    void OptionLetterClick(int ClickedOptionLetterNumber);
    // The slot's letter back to its tile, unless it was revealed.
    void AnswerLetterClick(int ClickedAnswerLetterNumber);
    void CheckTheAnswer();
    void NotFullAnswer();
    void WrongAnswer();

    // Whether taking a letter back plays its sound; every take-back sets it again.
    bool IsPlayAnswerSound = true;

    Image* GridLayoutAnswer = nullptr;
    Animator* AnswerBox = nullptr;

private:
    Sequence RevealedLettersReturnBackToGreen();
    void ReportLevelFinished();

    const LevelPeers& peers_;
    const LevelStartup& startup_;
    BoardView& board_;
    WinScreen& winScreen_;
    WrongLetterTutorial& wrongLetter_;
};

}  // namespace lumika
