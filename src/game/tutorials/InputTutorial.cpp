/*
 * Shows and finishes the tutorial for the first letter, driven by the saved level and completion
 * flag. StartFirstFrameCheck leads, after a short wait, to the same TutorialInputLetter that can
 * be called by name. FinishTutorInput hides the look, saves the completion and makes the real move
 * on the board.
 */
#include "game/tutorials/InputTutorial.h"

#include "game/analytics/EventsAnalytics.h"
#include "game/board/BoardMoves.h"
#include "game/tutorials/TutorialOverlay.h"
#include "platform/Engine.h"
#include "platform/scene/Layout.h"
#include "state/SavedKeys.h"

namespace lumika {

void InputTutorial::Describe(UnitTable<InputTutorial>& table) {
    table.Operation("TutorialInputLetter", &InputTutorial::TutorialInputLetter)
        .Operation("FinishTutorInput", &InputTutorial::FinishTutorInput);
}

void InputTutorial::Bind(SceneBinder& b) {
    TutorTipInput = b.Object("TutorTipInput");
    TutorInputElements = b.Object("TutorInputElements");
    TutorLetterElement_1 = b.Object("TutorLetterElement_1");
}

void InputTutorial::TutorialInputLetter() {
    const Prefs& store = prefs();
    if (keys::LevelNumberSaved.Get(store) == 1 && keys::IsTutorInputCompleted.IsFalse(store)) {
        SetLookShown(true);
        // The tile has its place once the overlay's rows are laid out.
        ApplyLayout(engine().scene());
        TutorInputElements->rectTransform().SetWorldPosition(
            TutorLetterElement_1->rectTransform().WorldPosition());
        // Repeated calls while the tutorial is due show it again but keep the first copy, until
        // FinishTutorInput clears TutorContentSet.
        overlay_.CopyBoardOnce();
        peers_.Report(&EventsAnalytics::Event_tutorial_input_letter_start);
    }
    overlay_.ResizeWithBoard();
}

void InputTutorial::StartFirstFrameCheck() {
    StartSequence(FirstFrameCheck());
}

Sequence InputTutorial::FirstFrameCheck() {
    co_await WaitSeconds(0.1);
    TutorialInputLetter();
}

void InputTutorial::FinishTutorInput() {
    SetLookShown(false);
    // The overlay is shared, so without this the next tutorial would show this board's old copy.
    overlay_.TutorContentSet = false;
    keys::IsTutorInputCompleted.Set(prefs(), true);
    // Tile 1 is the one the hand was placed over.
    board_.PlaceTile(1);
    peers_.Report(&EventsAnalytics::Event_tutorial_input_letter_finish);
}

void InputTutorial::SetLookShown(bool shown) {
    SetShown({overlay_.TutorialsBackground, overlay_.Tutorials, overlay_.TutorPicsBox,
              overlay_.TutorAnswerBox, overlay_.TutorGridLettersLine1, TutorTipInput,
              TutorInputElements},
             shown);
}

}  // namespace lumika
