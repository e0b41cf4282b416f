/*
 * Shows the reveal-booster tutorial over a copy of the board and, on the tap, uses the real
 * booster. TutorialReveal shows the elements, lays them out, moves the highlight to the button and
 * fills the copy. FinishTutorReveal hides them, takes one free use, reveals the letter, saves the
 * completion and unlocks the button. Several elements are shared with the remove-booster tutorial,
 * so each side has to leave them fit for the other.
 */
#include "game/tutorials/RevealTutorial.h"

#include <algorithm>

#include "game/analytics/EventsAnalytics.h"
#include "game/boosters/RevealBooster.h"
#include "game/sound/SoundsManager.h"
#include "game/tutorials/TutorialOverlay.h"
#include "platform/Engine.h"
#include "platform/scene/Layout.h"
#include "state/SavedKeys.h"

namespace lumika {

namespace {
// The highlight sits a little above the button row it lies over.
constexpr float kHighlightLift = 6.5f;
}  // namespace

void RevealTutorial::Describe(UnitTable<RevealTutorial>& table) {
    table.Operation("TutorialReveal", &RevealTutorial::TutorialReveal)
        .Operation("FinishTutorReveal", &RevealTutorial::FinishTutorReveal);
}

void RevealTutorial::Bind(SceneBinder& b) {
    TutorButtons = b.Object("TutorButtons");
    TutorButtonReveal = b.Object("TutorButtonReveal");
    TutorTipReveal = b.Object("TutorTipReveal");
    // Never shown or hidden here; FinishTutorReveal only reads it to tell whether the other
    // tutorial is up.
    TutorTipRemoveBooster = b.Object("TutorTipRemoveBooster");
    TutorRevealRemoveBoosterElements = b.Object("TutorRevealRemoveBoosterElements");
    TutorRevealHand = b.Object("TutorRevealHand");
    TutorButtonsClickBox = b.Object("TutorButtonsClickBox");
    TutorButtonRevealClickBox = b.Object("TutorButtonRevealClickBox");
    TutorButtonRemoveClickBox = b.Object("TutorButtonRemoveClickBox");
    TutorButtonRemove_New = b.ImageOf("TutorButtonRemove_New");
    TutorButtonRemoveContent = b.Object("TutorButtonRemoveContent");
    ButtonRevealLock = b.Object("ButtonRevealLock");
    RevealFreeAmount = b.Object("RevealFreeAmount");
}

void RevealTutorial::TutorialReveal() {
    const Prefs& store = prefs();
    if (keys::LevelNumberSaved.Get(store) != 4 || !keys::IsTutorRevealCompleted.IsFalse(store)) {
        return;
    }
    SetShown({overlay_.TutorialsBackground, overlay_.Tutorials, overlay_.TutorAnswerBox,
              TutorButtons, TutorButtonReveal, TutorTipReveal, TutorRevealRemoveBoosterElements,
              TutorRevealHand, TutorButtonRemoveClickBox},
             true);
    // Fresh layout first: the button was only just shown, and the next lines copy its world
    // position.
    ApplyLayout(engine().scene());
    RectTransform& highlight = TutorRevealRemoveBoosterElements->rectTransform();
    highlight.SetWorldPosition(TutorButtonReveal->rectTransform().WorldPosition());
    // Takes the height from the button but drops the sideways offset: an anchored position of
    // (120, 40) becomes (0, 46.5).
    highlight.anchoredPosition = {0, highlight.anchoredPosition.y + kHighlightLift};
    // The remove button's copy loses its picture and content while its click box stays active;
    // that box's operation returns at once on any level but 9.
    TutorButtonRemove_New->enabled = false;
    TutorButtonRemoveContent->SetActive(false);
    SetShown({TutorButtonsClickBox, TutorButtonRevealClickBox}, true);
    overlay_.CopyBoardOnce();
    peers_.Report(&EventsAnalytics::Event_tutorial_reveal_booster_start);
}

void RevealTutorial::FinishTutorReveal() {
    // The remove-booster tutorial shows this same click box. Without the check, a tap on it there
    // would spend a free reveal and end the wrong tutorial.
    if (TutorTipRemoveBooster->ActiveSelf()) {
        return;
    }
    SetShown({overlay_.TutorialsBackground, overlay_.Tutorials, overlay_.TutorAnswerBox,
              TutorButtons, TutorButtonReveal, TutorTipReveal, TutorRevealRemoveBoosterElements,
              TutorRevealHand, TutorButtonsClickBox, TutorButtonRevealClickBox},
             false);
    overlay_.TutorContentSet = false;
    Prefs& store = prefs();
    // Free uses never go below none, whatever an old save held.
    const int32_t free = keys::FreeRevealBoosterLeft.Get(store);
    // With 2 free uses left this stores 1 and the badge is shown below; with 1 left it stores 0
    // and the badge is not touched.
    keys::FreeRevealBoosterLeft.Set(store, std::max(free - 1, 0));
    reveal_.RevealBoosterClicked();
    // Saved before RevealBoosterUI, so a refresh that reads the flag finds the tutorial completed.
    keys::IsTutorRevealCompleted.Set(store, true);
    peers_.Play(&SoundsManager::Play_RevealBoosterUsed);
    reveal_.RevealBoosterUI();
    peers_.Report(&EventsAnalytics::Event_tutorial_reveal_booster_finish);
    peers_.Report(&EventsAnalytics::Event_reveal_booster_tap);
    ButtonRevealLock->SetActive(false);
    // The badge counts free uses; with none left the button shows its price instead.
    if (keys::FreeRevealBoosterLeft.Get(store) > 0) {
        // The count was read again after the booster ran, so it includes anything those calls
        // changed.
        RevealFreeAmount->SetActive(true);
    }
}

}  // namespace lumika
