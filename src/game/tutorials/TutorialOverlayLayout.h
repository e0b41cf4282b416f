#pragma once

#include <array>

#include "game/board/BoardFollower.h"
#include "platform/scene/Geometry.h"
#include "state/SavedKeys.h"

namespace lumika {

class GameObject;
class Image;
class Prefs;
class Scene;
class SceneBinder;

// Sizes the tutorial overlay's copy of the board by the board's own rules, from the overlay's
// column: pictures, answer box, letter lines, booster row, the tips and the pointers. The
// overlay's zoom box follows the board's picture cell rather than its own, so a zoomed picture
// copied into the overlay is as big as on the board.
class TutorialOverlayLayout {
public:
    void Bind(SceneBinder& binder);
    // `columns`, `rows`: those of the picture grids.
    void ResizeCells(const Scene& scene, const Prefs& prefs, BoardCell boardCell, int columns,
                     int rows);
    // Only the copy of the booster being taught is seen: on level 4 the reveal button while
    // its tutorial is due, on level 9 the remove button; the others stay, transparent. Part of
    // ResizeCells; it depends on no size.
    void ColourBoosterCopies(const Prefs& prefs);

    // Height of one of the overlay's letter lines, as last computed.
    float HeightLettersGroupItemTutor = 0;

    GameObject* AnswerLettersButtonsLayoutTutor = nullptr;
    GameObject* TutorPicsBoxNew = nullptr;
    GameObject* gridTutor = nullptr;
    GameObject* TutorExpandedPicBox = nullptr;
    GameObject* TutorAnswerBoxGroup = nullptr;
    GameObject* TutorOptionLettersGroup = nullptr;
    GameObject* TutorGridLettersLine1 = nullptr;
    GameObject* TutorGridLettersLine2 = nullptr;
    std::array<GameObject*, keys::kOptionSlots> TutorLetterElements{};
    GameObject* TutorButtons = nullptr;
    GameObject* TutorInputElements = nullptr;
    GameObject* TutorTipInput = nullptr;
    std::array<GameObject*, 3> OtherTips{};  // reveal, remove letter, remove booster
    Image* TutorButtonReveal_New = nullptr;
    Image* TutorButtonRemove_New = nullptr;
    Image* TutorButtonAskFriends = nullptr;
    GameObject* TutorButtons2 = nullptr;
    GameObject* TutorRevealRemoveBoosterElements = nullptr;

private:
    // The pictures; returns the side of the board's cell the zoom box follows.
    float SizePictures(float columnWidth, float columnHeight, BoardCell boardCell);
    void SizeLetters(float columnHeight);
    void SizeGrid(int columns, int rows);
    void PlacePointerAndTips();
};

}  // namespace lumika
