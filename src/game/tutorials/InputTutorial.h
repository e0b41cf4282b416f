#pragma once

#include "game/sound/UnitPeers.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FeatureUnit.h"

namespace lumika {

class BoardMoves;
class GameObject;
class SceneBinder;
class TutorialOverlay;

// Level 1's tutorial: the hand on the first tile, whose tap puts the word's first letter into
// the answer (level 1 deals its word in order).
class InputTutorial : public FeatureUnit {
public:
    InputTutorial(Component& owner, const UnitPeers& peers, TutorialOverlay& overlay,
                  BoardMoves& board)
        : FeatureUnit(owner), peers_(peers), overlay_(overlay), board_(board) {}
    static void Describe(UnitTable<InputTutorial>& table);
    void Bind(SceneBinder& binder);

    // Shows the tutorial when it is due; always ends by sizing the board and the overlay's copy.
    void TutorialInputLetter();
    // On the controller's first frame: the check 0.1 s later, once the board has its first
    // size, which sizes it again.
    void StartFirstFrameCheck();
    // The click box over the first tile.
    void FinishTutorInput();

    GameObject* TutorTipInput = nullptr;
    GameObject* TutorInputElements = nullptr;
    GameObject* TutorLetterElement_1 = nullptr;

private:
    void SetLookShown(bool shown);
    Sequence FirstFrameCheck();

    const UnitPeers& peers_;
    TutorialOverlay& overlay_;
    BoardMoves& board_;
};

}  // namespace lumika
