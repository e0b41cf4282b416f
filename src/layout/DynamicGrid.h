#pragma once

#include <array>
#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace lumika {

class GridPeers;
struct GridLayoutGroup;

// The side of a square picture cell for a grid of columns x rows in a box of this size, with
// the grid's spacing and padding: the smaller of the cell widths and heights that fill it.
struct PictureCell {
    float cw = 0;
    float ch = 0;
    float c = 0;
};
PictureCell PictureCellOf(Vec2 box, const GridLayoutGroup& grid, int columns, int rows);

// Fits the board to the screen. The board is one column: the four pictures, the answer box,
// and the option letters (two lines of six tiles with the booster row under them). Every size
// follows from the column's rect; the zoomed picture, the win screen's pictures, the lock tips
// and the colour of the win screen's glow follow from the board's.
class DynamicGrid : public Component {
public:
    static ComponentType Describe();

    void Bind(SceneBinder& binder) override;
    void Start() override;

    // The level controller connects itself on binding; until then the grid sizes itself
    // where the tutorial check would, sizes no tutorial overlay and knows no hard levels.
    void Connect(GridPeers& peers) { peers_ = &peers; }

    // Recomputes every size from the current rects. Any number of calls.
    void ResizeCells();

    int32_t columns = 2;
    int32_t rows = 2;
    float HeightLettersGroupItem = 0;  // the height of one letter line

    GameObject* AnswerLettersButtonsLayout = nullptr;
    GameObject* PicBoxSize = nullptr;
    GameObject* gridCore = nullptr;
    GameObject* ExpandedPicBox = nullptr;
    GameObject* AnswerBoxForAnim = nullptr;
    GameObject* OptionLettersGroup = nullptr;
    GameObject* GridLettersLine1 = nullptr;
    GameObject* GridLettersLine2 = nullptr;
    std::array<GameObject*, 12> LetterElements{};
    GameObject* Buttons_New = nullptr;
    GameObject* ButtonReveal = nullptr;
    GameObject* ButtonRevealLockTip = nullptr;
    GameObject* ButtonRemoveLockTip = nullptr;
    GameObject* gridWinScreen = nullptr;
    GameObject* WinGridLayoutPics = nullptr;
    GameObject* WinExpandedPicBox = nullptr;
    GameObject* WinRightWord = nullptr;
    GameObject* WinCaruselGroup = nullptr;
    GameObject* WinScreenPicsEffectsshadow = nullptr;
    std::array<GameObject*, 4> Pics{};
    std::array<GameObject*, 4> WinPics{};

private:
    Sequence FirstFrame();
    PictureCell SizeBoard();
    void SizeWinPictures(float c);
    void PlaceLockTips();
    void SizeWinScreen();
    void ColourWinGlow();
    void LoadPictures();

    GridPeers* peers_ = nullptr;
};

}  // namespace lumika
