#pragma once

#include <array>

#include "game/sound/UnitPeers.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FeatureUnit.h"
#include "state/SavedKeys.h"

namespace lumika {

class BoardMoves;
class GameObject;
class SceneBinder;
class TutorialOverlay;

// The first time a wrong letter stands in the answer, on any level: the hand on that slot,
// whose tap takes the letter back out.
class WrongLetterTutorial : public FeatureUnit {
public:
    WrongLetterTutorial(Component& owner, const UnitPeers& peers, TutorialOverlay& overlay,
                        BoardMoves& board)
        : FeatureUnit(owner), peers_(peers), overlay_(overlay), board_(board) {}
    static void Describe(UnitTable<WrongLetterTutorial>& table);
    void Bind(SceneBinder& binder);

    // Run at the end of every tap on a tile; once up, the tutorial follows the board instead.
    void TutorialRemoveWrongLetter();
    // The board changed while the tutorial is up (a free hint letter took a wrong letter's
    // place): the hand moves to the first wrong letter left, over a fresh copy, or with none
    // left the tutorial goes unfinished, to come back at the next wrong letter.
    void FollowBoard();
    // The click box over answer slot `UnswerLetterNum` (1..8).
    void TutorRemoveWrongLetterClick(int UnswerLetterNum);

    GameObject* TutorRemoveLetterElements = nullptr;
    GameObject* TutorTipRemoveLetter = nullptr;
    std::array<GameObject*, keys::kAnswerSlots> TutorRemoveLetterClickBoxLetters{};

private:
    // The first slot holding a letter that is not the word's there; 0 when there is none.
    int FirstWrongSlot() const;
    bool IsUp() const;
    // The overlay with the hand on answer slot n and a copy of the board.
    void ShowAt(int n);
    void Hide();

    const UnitPeers& peers_;
    TutorialOverlay& overlay_;
    BoardMoves& board_;
};

}  // namespace lumika
