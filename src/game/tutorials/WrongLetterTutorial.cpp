/*
 * Finds the first answer slot whose saved letter differs from the right word and puts a hand over
 * it until the player taps the letter away. Showing and hiding go through ShowAt and Hide, which
 * also switch elements of the shared overlay, so the two must stay matched. Only the tap saves the
 * tutorial as completed; hiding alone lets it return.
 */
#include "game/tutorials/WrongLetterTutorial.h"

#include "game/analytics/EventsAnalytics.h"
#include "game/board/BoardMoves.h"
#include "game/tutorials/TutorialOverlay.h"
#include "platform/Engine.h"
#include "platform/Utf8.h"
#include "platform/scene/Layout.h"

namespace lumika {

void WrongLetterTutorial::Describe(UnitTable<WrongLetterTutorial>& table) {
    table.Operation("TutorialRemoveWrongLetter", &WrongLetterTutorial::TutorialRemoveWrongLetter)
        .Operation("TutorRemoveWrongLetterClick",
                   &WrongLetterTutorial::TutorRemoveWrongLetterClick);
}

void WrongLetterTutorial::Bind(SceneBinder& b) {
    TutorRemoveLetterElements = b.Object("TutorRemoveLetterElements");
    TutorTipRemoveLetter = b.Object("TutorTipRemoveLetter");
    // Box n - 1 belongs to answer slot n.
    TutorRemoveLetterClickBoxLetters =
        b.Series<keys::kAnswerSlots>("TutorRemoveLetterClickBoxLetter");
}

int WrongLetterTutorial::FirstWrongSlot() const {
    const Prefs& store = prefs();
    if (!keys::IsTutorRemoveLetterCompleted.IsFalse(store)) {
        return 0;
    }
    // Letters are compared as strings, since one may take several bytes in UTF-8. With the word
    // CAT and the answer C, O, T the result is 2; empty slots are passed over.
    const std::vector<std::string> word = SplitLetters(keys::RightWord.Get(store));
    for (int n = 1; n <= keys::kAnswerSlots && n <= static_cast<int>(word.size()); ++n) {
        const std::string letter = keys::AnswerLetter(n).Get(store);
        if (!letter.empty() && letter != word[n - 1]) {
            return n;
        }
    }
    return 0;
}

bool WrongLetterTutorial::IsUp() const {
    // This element's own switch is the record of being up: ShowAt turns it on, Hide off.
    return TutorRemoveLetterElements->ActiveSelf();
}

void WrongLetterTutorial::TutorialRemoveWrongLetter() {
    // Counting an open tutorial as nothing to do keeps the start event to one per showing.
    const int n = IsUp() ? 0 : FirstWrongSlot();
    if (n == 0) {
        return;
    }
    ShowAt(n);
    peers_.Report(&EventsAnalytics::Event_tutorial_remove_letter_start);
}

void WrongLetterTutorial::FollowBoard() {
    if (!IsUp()) {
        return;
    }
    // Hiding first clears the old click box and TutorContentSet; otherwise CopyBoardOnce would
    // keep the earlier copy.
    Hide();
    if (const int n = FirstWrongSlot(); n != 0) {
        ShowAt(n);
    }
}

void WrongLetterTutorial::ShowAt(int n) {
    // n must be 1 or more, as slot n is at index n - 1.
    GameObject& tile = *overlay_.TutorAnswerLetters[n - 1];
    SetShown(
        {overlay_.TutorialsBackground, overlay_.Tutorials, TutorRemoveLetterClickBoxLetters[n - 1],
         overlay_.TutorPicsBox, overlay_.TutorAnswerBox, TutorRemoveLetterElements},
        true);
    TutorRemoveLetterElements->SetParent(tile);
    // The layout is applied before the tile's position is read, so the hand does not land on an
    // outdated place.
    ApplyLayout(engine().scene());
    TutorRemoveLetterElements->rectTransform().SetWorldPosition(
        tile.rectTransform().WorldPosition());
    TutorTipRemoveLetter->SetActive(true);
    overlay_.CopyBoardOnce();
}

void WrongLetterTutorial::Hide() {
    SetShown({overlay_.TutorialsBackground, overlay_.Tutorials, overlay_.TutorPicsBox,
              overlay_.TutorAnswerBox, TutorRemoveLetterElements, TutorTipRemoveLetter},
             false);
    // The current slot is not remembered, so every box is switched off.
    for (GameObject* box : TutorRemoveLetterClickBoxLetters) {
        box->SetActive(false);
    }
    overlay_.TutorContentSet = false;
}

void WrongLetterTutorial::TutorRemoveWrongLetterClick(int UnswerLetterNum) {
    // Hidden before the board changes, so a FollowBoard call during TakeBack would return at once.
    Hide();
    board_.TakeBack(UnswerLetterNum, false);
    keys::IsTutorRemoveLetterCompleted.Set(prefs(), true);
    peers_.Report(&EventsAnalytics::Event_tutorial_remove_letter_finish);
}

}  // namespace lumika
