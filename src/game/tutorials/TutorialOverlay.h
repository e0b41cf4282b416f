#pragma once

#include <array>
#include <initializer_list>

#include "game/board/AnswerBox.h"
#include "game/board/BoardFollower.h"
#include "game/tutorials/TutorialOverlayLayout.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FeatureUnit.h"
#include "state/SavedKeys.h"

namespace lumika {

class DynamicGrid;
class GameObject;
class Image;
class SceneBinder;
class Text;

// Shows or hides each of the elements.
void SetShown(std::initializer_list<GameObject*> elements, bool shown);

// What every tutorial shares: the dimmed background and the overlay's root, and the copy of
// the board the overlay holds, so that the one spot left to tap sits over the same board the
// player sees. The copy is made once per showing (TutorContentSet) and follows the saved keys;
// its sizes follow the board's whenever the board is sized.
class TutorialOverlay : public FeatureUnit, public BoardFollower {
public:
    explicit TutorialOverlay(Component& owner) : FeatureUnit(owner) {}
    static void Describe(UnitTable<TutorialOverlay>& table);
    void Bind(SceneBinder& binder);
    // The board's sizing, which this copy follows from now on.
    void Connect(DynamicGrid& grid);

    // Copies the saved board into the overlay: pictures, answer box, letters, free uses.
    void TutorialPasteData();
    // The copy for the tutorial now showing, unless it was made already.
    void CopyBoardOnce();
    // The board is sized again, and this copy with it, whenever the copy changed.
    void ResizeWithBoard();
    void FollowBoard(BoardCell cell, int columns, int rows) override;

    TutorialOverlayLayout layout;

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

    DynamicGrid* grid_ = nullptr;
};

}  // namespace lumika
