/*
 * Holds the elements the tutorials share and fills them with a copy of the board taken from the
 * saved game. CopyBoardOnce guards TutorialPasteData with TutorContentSet, which each tutorial
 * clears when it finishes. Sizes take another path: Connect ties the overlay to the real grid,
 * ResizeWithBoard asks that grid to resize, and FollowBoard applies the given cell size to the
 * copy.
 */
#include "game/tutorials/TutorialOverlay.h"

#include "game/board/Colors.h"
#include "game/board/DynamicGrid.h"
#include "game/levels/LevelPictures.h"
#include "platform/Engine.h"
#include "platform/Utf8.h"

namespace lumika {

// Takes no null pointers, so the elements must be bound before a tutorial is shown or hidden.
void SetShown(std::initializer_list<GameObject*> elements, bool shown) {
    for (GameObject* element : elements) {
        element->SetActive(shown);
    }
}

void TutorialOverlay::Describe(UnitTable<TutorialOverlay>& table) {
    table.Operation("TutorialPasteData", &TutorialOverlay::TutorialPasteData)
        .Field("TutorContentSet", &TutorialOverlay::TutorContentSet);
}

void TutorialOverlay::Bind(SceneBinder& b) {
    TutorialsBackground = b.Object("TutorialsBackground");
    Tutorials = b.Object("Tutorials");
    TutorPicsBox = b.Object("TutorPicsBox");
    for (size_t i = 0; i < TutorPics.size(); ++i) {
        // Scene names count from 1 and the array from 0, so index 0 holds TutorPic1.
        TutorPics[i] = b.ImageOf("TutorPic" + std::to_string(i + 1));
    }
    TutorAnswerBox = b.Object("TutorAnswerBox");
    TutorGridLayoutAnswer = b.ObjectWith("TutorGridLayoutAnswer", &GameObject::image, "image");
    for (int k = 1; k <= keys::kAnswerSlots; ++k) {
        TutorAnswerLetters[k - 1] =
            b.ObjectWith("TutorAnswerLetter" + std::to_string(k), &GameObject::image, "image");
    }
    TutorUserAnswerLetterTxts = b.TextSeries<keys::kAnswerSlots>("TutorUserAnswerLetter", "Txt");
    TutorGridLettersLine1 = b.Object("TutorGridLettersLine1");
    TutorGridLettersLine2 = b.Object("TutorGridLettersLine2");
    TutorLetterSaved = b.TextSeries<keys::kOptionSlots>("TutorLetter", "Saved");
    TutorTextLetters = b.TextSeries<6>("TutorTextLetter");
    TutorExpandedPicBox = b.Object("TutorExpandedPicBox");
    TutorExpandedPic = b.ImageOf("TutorExpandedPic");
    ExpandedPicBox = b.Object("ExpandedPicBox");
    ExpendedPic = b.ImageOf("ExpendedPic");
    TutorRevealFreeAmount = b.TextOf("TutorRevealFreeAmount");
    TutorRemoveFreeAmount = b.TextOf("TutorRemoveFreeAmount");
    layout.Bind(b);
}

// Only the address is kept, so the grid must live as long as this overlay uses it.
void TutorialOverlay::Connect(DynamicGrid& grid) {
    grid_ = &grid;
    grid.Follow(*this);
}

void TutorialOverlay::TutorialPasteData() {
    Prefs& store = prefs();
    CopyAnswerBox();
    const std::string word = keys::RightWord.Get(store);
    for (size_t i = 0; i < TutorPics.size(); ++i) {
        TutorPics[i]->sprite =
            LevelPictureSprite(engine().resources(), word, static_cast<int>(i) + 1);
    }
    // As many slots as the word has letters; the texts below are still written for all of them,
    // shown or not.
    ShowAnswerSlots(TutorAnswerLetters, *TutorGridLayoutAnswer, LetterCount(word));
    for (int k = 1; k <= keys::kAnswerSlots; ++k) {
        Text& text = *TutorUserAnswerLetterTxts[k - 1];
        text.text = keys::AnswerLetter(k).Get(store);
        text.color = keys::AnswerColor(k).IsGreen(store) ? kGreen : kWhite;  // revealed ones green
    }
    TutorRevealFreeAmount->text = std::to_string(keys::FreeRevealBoosterLeft.Get(store));
    TutorRemoveFreeAmount->text = std::to_string(keys::FreeRemoveBoosterLeft.Get(store));
    for (int n = 1; n <= keys::kOptionSlots; ++n) {
        const std::string letter = keys::OptionLetter(n).Get(store);
        TutorLetterSaved[n - 1]->text = letter;
        // The first six option letters also go into the separate texts of the first line; any
        // later slot fills only its TutorLetterSaved text.
        if (n <= static_cast<int>(TutorTextLetters.size())) {
            TutorTextLetters[n - 1]->text = letter;
        }
    }
    // A zoom box left up from an earlier showing would cover the pictures of this one.
    const bool zoomed = ExpandedPicBox->ActiveSelf();
    // Mirrors the real zoom box: open with the same picture when that is up, otherwise closed.
    TutorExpandedPicBox->SetActive(zoomed);
    if (zoomed) {
        TutorExpandedPic->sprite = ExpendedPic->sprite;
    }
    // Comes last, when the slots and letters for this word are in place.
    ResizeWithBoard();
}

// A full but wrong answer looks wrong in the copy too; a right one keeps its look.
void TutorialOverlay::CopyAnswerBox() {
    const Prefs& store = prefs();
    const std::string answer = keys::UserFullAnswer.Get(store);
    const std::string word = keys::RightWord.Get(store);
    if (answer == word) {
        return;
    }
    // For the word "apple", the answer "appel" has 5 letters of 5 and gets the wrong look, "app"
    // has 3 and gets the plain one, and "apple" itself has already returned above.
    const bool full = LetterCount(answer) == LetterCount(word);
    TutorGridLayoutAnswer->image->sprite = full ? "answerback_wrongword6" : "anwerback";
    for (GameObject* tile : TutorAnswerLetters) {
        tile->image->sprite = full ? "wrong_letter_2" : "answers_letter";
    }
}

void TutorialOverlay::CopyBoardOnce() {
    // Board changes made while the flag is set do not reach the copy through here. Calling
    // TutorialPasteData directly copies regardless and leaves the flag alone.
    if (!TutorContentSet) {
        TutorialPasteData();
        TutorContentSet = true;
    }
}

void TutorialOverlay::ResizeWithBoard() {
    // Before Connect there is no grid, and the request is simply dropped.
    if (grid_ != nullptr) {
        grid_->ResizeCells();
    }
}

// Takes the cell size, columns and rows as given, so the copy does no sizing sums of its own here.
void TutorialOverlay::FollowBoard(BoardCell cell, int columns, int rows) {
    layout.ResizeCells(engine().scene(), prefs(), cell, columns, rows);
}

}  // namespace lumika
