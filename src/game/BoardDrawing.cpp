// Drawing the board from Prefs: every change of the board ends in these.
#include "game/BoardKeys.h"
#include "game/LevelVariables.h"
#include "platform/Engine.h"
#include "platform/Utf8.h"

namespace lumika {

namespace {
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kGreen{0.5882353f, 0.81960785f, 0, 1};
constexpr Color kHalfWhite{1, 1, 1, 0.5019608f};
}  // namespace

void LevelVariables::PasteOptionLettersUI() {
    Prefs& store = prefs();
    for (int n = 1; n <= kOptionSlots; ++n) {
        LetterTexts[n - 1]->text->text = store.GetString(OptionLetterKey(n));
    }
    for (int n = 1; n <= kOptionSlots; ++n) {
        // Any state other than exactly "active" draws the tile as used: half transparent, with the
        // other sprite and its letter hidden.
        const bool active = store.GetString(OptionStateKey(n)) == "active";
        Image& tile = *LetterElements[n - 1]->image;
        tile.color = active ? kWhite : kHalfWhite;
        tile.sprite = active ? "letter_new" : "OptionLetterBack";
        LetterTexts[n - 1]->SetActive(active);
    }
}

void LevelVariables::PastPics() {
    const std::string word = prefs().GetString("RightWord");
    for (int i = 0; i < 4; ++i) {
        // The name joins the word and a picture number from 1: for the word "КОТ" the first
        // picture is "_LevelsImages/КОТ_1".
        Pics[i]->sprite =
            engine().resources().LoadSprite("_LevelsImages/" + word + "_" + std::to_string(i + 1));
    }
}

void LevelVariables::PasteLevelNum() {
    LevelNumUI->text = "УРОВЕНЬ " + std::to_string(prefs().GetInt("LevelNumberSaved"));
}

void LevelVariables::SetUserAnswerLetterNum() {
    // Width of the answer box for words of 3 to 8 letters.
    static constexpr float kWidths[] = {536, 692, 864, 1028, 1184, 1340};
    const size_t length = LetterCount(prefs().GetString("RightWord"));
    for (size_t k = 1; k <= kAnswerSlots; ++k) {
        // Sets every slot on each call, so a shorter word hides what a longer one left shown: 5
        // letters show slots 1 to 5.
        ObjAnswerLetters[k - 1]->SetActive(k <= length);
    }
    if (length >= 3 && length <= 8) {
        // The table starts at length 3, so a five-letter word takes kWidths[2], which is 864.
        // Other lengths keep the width already set.
        AnswerGridPosition->rectTransform().sizeDelta = {kWidths[length - 3], 256};
    }
}

void LevelVariables::UpdUserAnswerLettersTxt() {
    Prefs& store = prefs();
    std::string full;
    for (int k = 1; k <= kAnswerSlots; ++k) {
        Text& text = *UserAnswerLetterTxts[k - 1];
        text.text = store.GetString(AnswerLetterKey(k));
        text.color = store.GetString(AnswerColorKey(k)) == "green" ? kGreen : kWhite;
        full += text.text;
    }
    // Saved with the redraw, so the joined answer matches the slots just drawn; an empty slot adds
    // nothing to it.
    store.SetString("UserFullAnswer", full);
}

}  // namespace lumika
