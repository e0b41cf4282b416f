#pragma once

#include "economy/EconomyPeers.h"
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
    InputTutorial(Component& owner, const EconomyPeers& peers, TutorialOverlay& overlay,
                  BoardMoves& board)
        : FeatureUnit(owner), peers_(peers), overlay_(overlay), board_(board) {}
    static void Describe(UnitTable<InputTutorial>& table);
    void Bind(SceneBinder& binder);

    // Shows the tutorial when it is due; always ends by asking the letter grid to resize.
    void TutorialInputLetter();
    // The click box over the first tile.
    void FinishTutorInput();

    GameObject* TutorTipInput = nullptr;
    GameObject* TutorInputElements = nullptr;
    GameObject* TutorLetterElement_1 = nullptr;

private:
    void SetLookShown(bool shown);

    const EconomyPeers& peers_;
    TutorialOverlay& overlay_;
    BoardMoves& board_;
};

}  // namespace lumika
