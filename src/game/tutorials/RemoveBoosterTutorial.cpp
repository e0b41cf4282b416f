/*
 * Shows the remove-booster tutorial over a copy of the board and, on the tap, uses the real
 * booster. TutorRemoveBooster turns on the shared overlay and this tutorial's own elements, lays
 * them out and then places the highlight. FinishTutorRemoveBooster puts the look back, takes one
 * free use, runs the booster and saves the completion. Progress lives in the saved keys, while the
 * overlay's TutorContentSet decides whether the board is copied afresh.
 */
#include "game/tutorials/RemoveBoosterTutorial.h"

#include <algorithm>

#include "game/analytics/EventsAnalytics.h"
#include "game/boosters/RemoveBooster.h"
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

void RemoveBoosterTutorial::Describe(UnitTable<RemoveBoosterTutorial>& table) {
    table.Operation("TutorRemoveBooster", &RemoveBoosterTutorial::TutorRemoveBooster)
        .Operation("FinishTutorRemoveBooster", &RemoveBoosterTutorial::FinishTutorRemoveBooster);
}

void RemoveBoosterTutorial::Bind(SceneBinder& b) {
    TutorTipRemoveBooster = b.Object("TutorTipRemoveBooster");
    TutorButtonRemove = b.Object("TutorButtonRemove");
    TutorButtons = b.Object("TutorButtons");
    // The image is asked for along with the object because showing and finishing both switch it
    // through this pointer.
    TutorButtonReveal = b.ObjectWith("TutorButtonReveal", &GameObject::image, "image");
    TutorRevealRemoveBoosterElements = b.Object("TutorRevealRemoveBoosterElements");
    TutorRemoveBoosterHand = b.Object("TutorRemoveBoosterHand");
    TutorButtonsClickBox = b.Object("TutorButtonsClickBox");
    TutorButtonRevealClickBox = b.Object("TutorButtonRevealClickBox");
    TutorButtonRemoveClickBox = b.Object("TutorButtonRemoveClickBox");
    TutorButtonRevealContent = b.Object("TutorButtonRevealContent");
    TutorButtonRemoveContent = b.Object("TutorButtonRemoveContent");
    TutorButtonRemoveContentCoinsFree = b.Object("TutorButtonRemoveContentCoinsFree");
    TutorRevealFreeAmount = b.Object("TutorRevealFreeAmount");
    TutorButtonRemove_New = b.ImageOf("TutorButtonRemove_New");
    for (size_t i = 0; i < TutorLetterFaces.size(); ++i) {
        // Array index and tile number differ by two: index 0 holds TutorLetterElement_2 and index
        // 4 holds TutorLetterElement_6.
        TutorLetterFaces[i] = b.ImageOf("TutorLetterElement_" + std::to_string(i + 2));
    }
}

void RemoveBoosterTutorial::TutorRemoveBooster() {
    const Prefs& store = prefs();
    // Both conditions must hold, so replaying level 9 after completion shows nothing.
    if (keys::LevelNumberSaved.Get(store) != 9 ||
        !keys::IsTutorRemoveBoosterCompleted.IsFalse(store)) {
        return;
    }
    SetShown({overlay_.TutorialsBackground, overlay_.Tutorials, TutorTipRemoveBooster,
              TutorButtonRemove, TutorButtons, TutorButtonReveal},
             true);
    // Only the picture goes; the object itself stays active. With its content hidden further down,
    // the remove button is the one left to see.
    TutorButtonReveal->image->enabled = false;
    TutorRevealFreeAmount->SetActive(false);
    SetShown({TutorRevealRemoveBoosterElements, TutorRemoveBoosterHand, TutorButtonsClickBox,
              TutorButtonRevealClickBox, TutorButtonRemoveClickBox},
             true);
    SetFullLinesShown(true);
    // Has to come after the elements are shown and before the button's position is read, or the
    // highlight would be placed from an outdated layout.
    ApplyLayout(engine().scene());
    RectTransform& highlight = TutorRevealRemoveBoosterElements->rectTransform();
    highlight.SetWorldPosition(TutorButtonRemove->rectTransform().WorldPosition());
    // The lift does not add up over repeated calls, since the line above resets the position each
    // time: a y of 100 becomes 106.5 on every showing.
    highlight.anchoredPosition.y += kHighlightLift;
    TutorButtonRevealContent->SetActive(false);
    SetShown({TutorButtonRemoveContent, TutorButtonRemoveContentCoinsFree}, true);
    TutorButtonRemove_New->enabled = true;
    overlay_.CopyBoardOnce();
    peers_.Report(&EventsAnalytics::Event_tutorial_remove_booster_start);
}

void RemoveBoosterTutorial::FinishTutorRemoveBooster() {
    Prefs& store = prefs();
    if (keys::LevelNumberSaved.Get(store) != 9) {
        return;
    }
    SetShown({overlay_.TutorialsBackground, overlay_.Tutorials, TutorTipRemoveBooster,
              TutorButtonRemove, TutorButtons, TutorButtonReveal},
             false);
    // The reveal button's copy also serves the reveal tutorial, so the picture and free amount
    // switched off for this one are turned on again.
    TutorButtonReveal->image->enabled = true;
    TutorRevealFreeAmount->SetActive(true);
    SetShown({TutorRevealRemoveBoosterElements, TutorRemoveBoosterHand, TutorButtonsClickBox,
              TutorButtonRevealClickBox, TutorButtonRemoveClickBox},
             false);
    SetFullLinesShown(false);
    overlay_.TutorContentSet = false;
    // Free uses never go below none, whatever an old save held.
    const int32_t free = keys::FreeRemoveBoosterLeft.Get(store);
    // One free use becomes 0, 0 stays 0, and a stored -2 also becomes 0.
    keys::FreeRemoveBoosterLeft.Set(store, std::max(free - 1, 0));
    keys::IsRemoveBoosterUsed.Set(store, true);
    // The new count and the used flag are already saved when the booster runs, and the completion
    // flag is saved before RemoveBoosterUI refreshes, so neither call can read the older values.
    remove_.RemoveBoosterClicked();
    keys::IsTutorRemoveBoosterCompleted.Set(store, true);
    peers_.Play(&SoundsManager::Play_RemovelBoosterUsed);
    remove_.RemoveBoosterUI();
    peers_.Report(&EventsAnalytics::Event_tutorial_remove_booster_finish);
    peers_.Report(&EventsAnalytics::Event_remove_booster_tap);
}

// Tile pictures and letters are switched one by one besides the line objects. After a call with
// false, turning on only the first line does not bring tiles 2 to 6 or the letter texts back with
// it.
void RemoveBoosterTutorial::SetFullLinesShown(bool shown) {
    overlay_.TutorGridLettersLine1->SetActive(shown);
    for (Image* face : TutorLetterFaces) {
        face->enabled = shown;
    }
    for (Text* letter : overlay_.TutorTextLetters) {
        letter->enabled = shown;
    }
    overlay_.TutorGridLettersLine2->SetActive(shown);
}

}  // namespace lumika
