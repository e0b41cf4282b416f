#pragma once

#include <array>
#include <functional>
#include <initializer_list>

#include "layout/AnswerBox.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FeatureUnit.h"
#include "state/SavedKeys.h"

namespace lumika {

class GameObject;
class Image;
class SceneBinder;
class Text;

// Shows or hides each of the elements.
void SetShown(std::initializer_list<GameObject*> elements, bool shown);

// What every tutorial shares: the dimmed background and the overlay's root, and the copy of
// the board the overlay holds, so that the one spot left to tap sits over the same board the
// player sees. The copy is made once per showing (TutorContentSet) and follows the saved keys.
class TutorialOverlay : public FeatureUnit {
public:
    explicit TutorialOverlay(Component& owner) : FeatureUnit(owner) {}
    static void Describe(UnitTable<TutorialOverlay>& table);
    void Bind(SceneBinder& binder);

    // Copies the saved board into the overlay: pictures, answer box, letters, free uses.
    void TutorialPasteData();
    // The copy for the tutorial now showing, unless it was made already.
    void CopyBoardOnce();
    // The letter grid lays out the overlay too; it is asked again whenever the copy changed.
    void AskGridToResize();

    // Set by the controller: the letter grid's sizing. Empty until the grid is there.
    std::function<void()> ResizeGrid;

    bool TutorContentSet = false;

    GameObject* TutorialsBackground = nullptr;
    GameObject* Tutorials = nullptr;
    GameObject* TutorPicsBox = nullptr;
    std::array<Image*, 4> TutorPics{};
    GameObject* TutorAnswerBox = nullptr;
    GameObject* TutorGridLayoutAnswer = nullptr;
    AnswerSlots TutorAnswerLetters{};
    std::array<Text*, keys::kAnswerSlots> TutorUserAnswerLetterTxts{};
    GameObject* TutorGridLettersLine1 = nullptr;
    GameObject* TutorGridLettersLine2 = nullptr;
    std::array<Text*, keys::kOptionSlots> TutorLetterSaved{};
    // The first line's own letters, shown with all its tiles (the input look shows one tile).
    std::array<Text*, 6> TutorTextLetters{};
    GameObject* TutorExpandedPicBox = nullptr;
    Image* TutorExpandedPic = nullptr;
    GameObject* ExpandedPicBox = nullptr;
    Image* ExpendedPic = nullptr;
    Text* TutorRevealFreeAmount = nullptr;
    Text* TutorRemoveFreeAmount = nullptr;

private:
    void CopyAnswerBox();
};

}  // namespace lumika
