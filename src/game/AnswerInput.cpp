// Building the answer from the option tiles, taking letters back, and judging the answer.
#include <charconv>

#include "analytics/EventsAnalytics.h"
#include "game/BoardKeys.h"
#include "game/LevelVariables.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Utf8.h"
#include "ui/SoundsManager.h"

namespace lumika {

namespace {
constexpr Color kRed{0.99215686f, 0.17254902f, 0.22745098f, 1};
constexpr Color kGreen{0.5882353f, 0.81960785f, 0, 1};

// The tile number 1..12 a position key holds, or 0 when it holds anything else.
int TileNumber(const std::string& text) {
    // The whole text must be a number in range: "7" gives 7, while "7a" stops before the end, "13"
    // is out of range and "" fails to parse, so those three give 0.
    int tile = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), tile);
    const bool whole = ec == std::errc() && end == text.data() + text.size();
    return whole && tile >= 1 && tile <= LevelVariables::kOptionSlots ? tile : 0;
}
}  // namespace

void LevelVariables::OptionLetterClick(int n) {
    if (n < 1 || n > kOptionSlots) {
        return;
    }
    Prefs& store = prefs();
    if (store.GetString(OptionStateKey(n)) != "active") {
        return;
    }
    if (LetterCount(store.GetString("UserFullAnswer")) ==
        LetterCount(store.GetString("RightWord"))) {
        return;
    }
    // Finds the first free slot that is also visible: with slots 1 and 3 filled, the letter goes
    // to 2. Slot numbers start at 1, the array at 0. If none is found, slot stays 0 and nothing is
    // stored, but the redraw and the check still run.
    int slot = 0;
    for (int k = 1; k <= kAnswerSlots && slot == 0; ++k) {
        if (store.GetString(AnswerLetterKey(k)).empty() && ObjAnswerLetters[k - 1]->ActiveSelf()) {
            slot = k;
        }
    }
    if (slot != 0) {
        // Tapping tile 7 with slot 2 free copies Letter7Saved into UserAnswerLetter2Saved, writes
        // "7" as its position and makes tile 7 inactive. AnswerLetterClick needs that position to
        // reactivate the right tile.
        store.SetString(AnswerLetterKey(slot), store.GetString(OptionLetterKey(n)));
        store.SetString(AnswerPositionKey(slot), std::to_string(n));
        store.SetString(OptionStateKey(n), "inactive");
        if (store.GetString(AnswerColorKey(slot)) != "green") {
            // A revealed letter lands in a slot already marked green, without the tap sound.
            PlaySound(&SoundsManager::Play_OptionLetterClick);
        }
        // Lets WrongAnswer react again, as it returns early unless this key holds "false".
        store.SetString("word_formed", "false");
    }
    PasteOptionLettersUI();
    UpdUserAnswerLettersTxt();
    CheckTheAnswer();
}

// Takes back a letter the player placed; a green slot keeps its letter, and an empty slot or a
// number out of range changes nothing on the board.
void LevelVariables::AnswerLetterClick(int k) {
    if (k >= 1 && k <= kAnswerSlots) {
        Prefs& store = prefs();
        const std::string letter = store.GetString(AnswerLetterKey(k));
        if (!IsEmptyOrWhiteSpace(letter) && store.GetString(AnswerColorKey(k)) != "green") {
            // The tile the letter came from gets it back. An origin that names no tile (a
            // damaged save) writes no key: the letter still leaves the slot.
            const std::string origin = store.GetString(AnswerPositionKey(k));
            if (const int tile = TileNumber(origin); tile != 0) {
                store.SetString(OptionStateKey(tile), "active");
            } else {
                Log::Line("AnswerLetterClick: slot " + std::to_string(k) +
                          " holds a letter from \"" + origin +
                          "\", which is no tile; no tile gets it back");
            }
            // Emptying the letter is what frees the slot for OptionLetterClick. The position key
            // keeps its old value until the next letter placed here overwrites it.
            store.SetString(AnswerLetterKey(k), "");
            if (IsPlayAnswerSound) {
                PlaySound(&SoundsManager::Play_AnswerLetterClick);
            }
            store.SetString("word_formed", "false");
            PasteOptionLettersUI();
            UpdUserAnswerLettersTxt();
            NotFullAnswer();
        }
    }
    // Restored on every path, even when no letter was taken back, so clearing the flag mutes one
    // call at most.
    IsPlayAnswerSound = true;
}

// Exact equality is tested first, then length. For the word "CAT", "CAT" wins, "CA" counts as
// unfinished, and "CTA" has the full count but the wrong order, so it goes to WrongAnswer.
void LevelVariables::CheckTheAnswer() {
    Prefs& store = prefs();
    const std::string answer = store.GetString("UserFullAnswer");
    const std::string word = store.GetString("RightWord");
    if (answer == word) {
        WinScreenActivate();
        if (StartFlowFinishedLevelDic) {
            ReportLevelFinished();
        }
    } else if (LetterCount(answer) != LetterCount(word)) {
        NotFullAnswer();
    } else {
        WrongAnswer();
        if (StartFlowFinishedLevelDic) {
            Report(&EventsAnalytics::Event_word_formed);
        }
    }
}

// Puts back the sprites and the animator flag that WrongAnswer changes; the letter colours are not
// touched here.
void LevelVariables::NotFullAnswer() {
    GridLayoutAnswer->sprite = "anwerback";
    WinSettingsHeader->SetActive(true);
    for (GameObject* slot : ObjAnswerLetters) {
        slot->image->sprite = "answers_letter";
    }
    AnswerBox->SetBool("IsAnswerWrong", false);
}

void LevelVariables::WrongAnswer() {
    if (prefs().GetString("word_formed") != "false") {
        return;
    }
    GridLayoutAnswer->sprite = "answerback_wrongword6";
    for (GameObject* slot : ObjAnswerLetters) {
        slot->image->sprite = "wrong_letter_2";
    }
    for (Text* text : UserAnswerLetterTxts) {
        text->color = kRed;
    }
    // The loop above also reddened the revealed letters, so this sequence turns them green again
    // after half a second while the others stay red.
    StartSequence(RevealedLettersReturnBackToGreen());
    AnswerBox->SetBool("IsAnswerWrong", true);
    PlaySound(&SoundsManager::Play_WrongWordEntered);
}

Sequence LevelVariables::RevealedLettersReturnBackToGreen() {
    co_await WaitSeconds(0.5);
    // The colour keys are read after the wait, so what counts is which slots are green by then.
    for (int k = 1; k <= kAnswerSlots; ++k) {
        if (prefs().GetString(AnswerColorKey(k)) == "green") {
            UserAnswerLetterTxts[k - 1]->color = kGreen;
        }
    }
}

}  // namespace lumika
