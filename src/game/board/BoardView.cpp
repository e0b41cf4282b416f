/*
 * Draws the board's scene objects from the saved keys. Bind looks the objects up by name and has
 * to run first, because the drawing methods use the pointers unchecked. Each drawing method reads
 * the store afresh, so a caller changes the keys first and then calls the method that shows them.
 * UpdUserAnswerLettersTxt also writes to the store.
 */
#include "game/board/BoardView.h"

#include "game/board/Colors.h"
#include "game/levels/LevelPictures.h"
#include "platform/Engine.h"
#include "platform/Utf8.h"
#include "state/Answer.h"

namespace lumika {

void BoardView::Describe(UnitTable<BoardView>& table) {
    table.Operation("PasteOptionLettersUI", &BoardView::PasteOptionLettersUI)
        .Operation("PastPics", &BoardView::PastPics)
        .Operation("PasteLevelNum", &BoardView::PasteLevelNum)
        .Operation("SetUserAnswerLetterNum", &BoardView::SetUserAnswerLetterNum)
        .Operation("UpdUserAnswerLettersTxt", &BoardView::UpdUserAnswerLettersTxt);
}

void BoardView::Bind(SceneBinder& binder) {
    for (int i = 0; i < 4; ++i) {
        Pics[i] = binder.ImageOf("Pic" + std::to_string(i + 1));
    }
    LevelNumUI = binder.TextOf("LevelNumUI");
    // Scene names and saved keys count from 1, the arrays from 0: tile 12 is at index 11.
    for (int n = 1; n <= keys::kOptionSlots; ++n) {
        LetterElements[n - 1] =
            binder.ObjectWith("LetterElement" + std::to_string(n), &GameObject::image, "image");
        // The tile's letter text carries the name of the tile's saved letter.
        LetterTexts[n - 1] =
            binder.ObjectWith(keys::OptionLetter(n).name, &GameObject::text, "text");
    }
    ObjAnswerLetters = binder.Series<keys::kAnswerSlots>("ObjAnswerLetter");
    UserAnswerLetterTxts = binder.TextSeries<keys::kAnswerSlots>("UserAnswerLetter", "Txt");
    AnswerGridPosition = binder.Object("AnswerGridPosition");
}

void BoardView::PasteOptionLettersUI() {
    Prefs& store = prefs();
    for (int n = 1; n <= keys::kOptionSlots; ++n) {
        LetterTexts[n - 1]->text->text = keys::OptionLetter(n).Get(store);
    }
    // A used tile keeps its letter in the text and hides only the text's object, so a tile given
    // back needs just its saved state changed and another redraw.
    for (int n = 1; n <= keys::kOptionSlots; ++n) {
        const bool active = keys::OptionState(n).IsActive(store);
        Image& tile = *LetterElements[n - 1]->image;
        tile.color = active ? kWhite : kHalfWhite;
        tile.sprite = active ? "letter_new" : "OptionLetterBack";
        LetterTexts[n - 1]->SetActive(active);
    }
}

void BoardView::PastPics() {
    const std::string word = keys::RightWord.Get(prefs());
    for (int i = 0; i < 4; ++i) {
        Pics[i]->sprite = LevelPictureSprite(engine().resources(), word, i + 1);
    }
}

void BoardView::PasteLevelNum() {
    LevelNumUI->text = "УРОВЕНЬ " + std::to_string(keys::LevelNumberSaved.Get(prefs()));
}

// Counts letters, not bytes, as a Russian letter takes two bytes in UTF-8. A word of five letters
// shows slots 1 to 5 and makes the box 864 wide.
void BoardView::SetUserAnswerLetterNum() {
    ShowAnswerSlots(ObjAnswerLetters, *AnswerGridPosition,
                    LetterCount(keys::RightWord.Get(prefs())));
}

void BoardView::UpdUserAnswerLettersTxt() {
    Prefs& store = prefs();
    for (int k = 1; k <= keys::kAnswerSlots; ++k) {
        Text& text = *UserAnswerLetterTxts[k - 1];
        text.text = keys::AnswerLetter(k).Get(store);
        text.color = keys::AnswerColor(k).IsGreen(store) ? kGreen : kWhite;
    }
    // Joined from the saved letters, not from the texts drawn above, so the letters must be saved
    // before this call.
    keys::UserFullAnswer.Set(store, JoinedAnswer(store));
}

}  // namespace lumika
