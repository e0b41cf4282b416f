#pragma once

#include <array>

#include "game/board/AnswerBox.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FeatureUnit.h"
#include "state/SavedKeys.h"

namespace lumika {

class GameObject;
class Image;
class SceneBinder;
class Text;

// The board drawn from the saved keys: the twelve tiles, the four pictures, the level number
// and the answer box. Every change of the board ends in these.
class BoardView : public FeatureUnit {
public:
    explicit BoardView(Component& owner) : FeatureUnit(owner) {}
    static void Describe(UnitTable<BoardView>& table);
    void Bind(SceneBinder& binder);

    void PasteOptionLettersUI();
    void PastPics();
    void PasteLevelNum();
    // As many answer slots as the word has letters, in a box sized to them.
    void SetUserAnswerLetterNum();
    // The answer letters with their colours, and the stored copy of the joined answer.
    void UpdUserAnswerLettersTxt();

    std::array<Image*, 4> Pics{};
    Text* LevelNumUI = nullptr;
    std::array<GameObject*, keys::kOptionSlots> LetterElements{};
    std::array<GameObject*, keys::kOptionSlots> LetterTexts{};
    AnswerSlots ObjAnswerLetters{};
    std::array<Text*, keys::kAnswerSlots> UserAnswerLetterTxts{};
    GameObject* AnswerGridPosition = nullptr;
};

}  // namespace lumika
