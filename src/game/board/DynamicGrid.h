#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/GameObject.h"

namespace lumika {

class BoardFollower;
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
// follows from the column's rect; the zoomed picture, the win screen's pictures, the lock tips,
// the tutorial overlay's copy and the colour of the win screen's glow follow from the board's.
// The level controller sizes it when a level is shown, and its first frame's tutorial check
// sizes it again 0.1 s later.
class DynamicGrid : public Component {
public:
    static ComponentType Describe();

    void Bind(SceneBinder& binder) override;

    // The copy of the board that follows its sizing; none until the tutorials connect theirs.
    void Follow(BoardFollower& follower) { follower_ = &follower; }
    // The scene's lists of hard and very hard levels, which colour the glow; without them every
    // level's glow is a normal one's.
    void ColourGlowBy(const std::vector<int32_t>& hardLevels,
                      const std::vector<int32_t>& superHardLevels) {
        hardLevels_ = &hardLevels;
        superHardLevels_ = &superHardLevels;
    }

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
    PictureCell SizeBoard();
    void SizeWinPictures(float c);
    void PlaceLockTips();
    void SizeWinScreen();
    void ColourWinGlow();
    void LoadPictures();

    BoardFollower* follower_ = nullptr;
    const std::vector<int32_t>* hardLevels_ = nullptr;
    const std::vector<int32_t>* superHardLevels_ = nullptr;
};

}  // namespace lumika
