#include "game/level/AnswerInput.h"

#include <charconv>

#include "game/analytics/EventsAnalytics.h"
#include "game/board/BoardView.h"
#include "game/board/Colors.h"
#include "game/level/LevelStartup.h"
#include "game/sound/SoundsManager.h"
#include "game/tutorials/WrongLetterTutorial.h"
#include "game/winscreen/WinScreen.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Utf8.h"
#include "state/Answer.h"
#include "state/SavedKeys.h"

namespace lumika {

namespace {

// The tile number 1..12 a position key holds, or 0 when it holds anything else.
int TileNumber(const std::string& text) {
    int tile = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), tile);
    const bool whole = ec == std::errc() && end == text.data() + text.size();
    return whole && tile >= 1 && tile <= keys::kOptionSlots ? tile : 0;
}

// Milestone levels get a report of their own when they are solved.
constexpr std::pair<int32_t, void (EventsAnalytics::*)()> kMilestones[] = {
    {1, &EventsAnalytics::Event_level_finish_1},
    {5, &EventsAnalytics::Event_level_finish_5},
    {10, &EventsAnalytics::Event_level_finish_10},
    {20, &EventsAnalytics::Event_level_finish_20},
    {50, &EventsAnalytics::Event_level_finish_50}};

}  // namespace

void AnswerInput::Describe(UnitTable<AnswerInput>& table) {
    table.Operation("OptionLetterClick", &AnswerInput::OptionLetterClick)
        .Operation("AnswerLetterClick", &AnswerInput::AnswerLetterClick)
        .Operation("CheckTheAnswer", &AnswerInput::CheckTheAnswer)
        .Operation("NotFullAnswer", &AnswerInput::NotFullAnswer)
        .Operation("WrongAnswer", &AnswerInput::WrongAnswer)
        .Field("IsPlayAnswerSound", &AnswerInput::IsPlayAnswerSound);
}

void AnswerInput::Bind(SceneBinder& binder) {
    GridLayoutAnswer = binder.ImageOf("GridLayoutAnswer");
    AnswerBox = binder.AnimatorOf("AnswerBox");
}

void AnswerInput::OptionLetterClick(int n) {
    if (n < 1 || n > keys::kOptionSlots) {
        return;
    }
    Prefs& store = prefs();
    if (!keys::OptionState(n).IsActive(store)) {
        return;
    }
    if (LetterCount(keys::UserFullAnswer.Get(store)) == LetterCount(keys::RightWord.Get(store))) {
        return;
    }
    int slot = 0;
    for (int k = 1; k <= keys::kAnswerSlots && slot == 0; ++k) {
        if (keys::AnswerLetter(k).Get(store).empty() &&
            board_.ObjAnswerLetters[k - 1]->ActiveSelf()) {
            slot = k;
        }
    }
    if (slot != 0) {
        keys::AnswerLetter(slot).Set(store, keys::OptionLetter(n).Get(store));
        keys::AnswerPosition(slot).Set(store, std::to_string(n));
        keys::OptionState(n).Set(store, TileState::Inactive);
        if (!keys::AnswerColor(slot).IsGreen(store)) {
            // A revealed letter lands in a slot already marked green, without the tap sound.
            peers_.Play(&SoundsManager::Play_OptionLetterClick);
        }
        keys::word_formed.Set(store, false);
    }
    board_.PasteOptionLettersUI();
    board_.UpdUserAnswerLettersTxt();
    CheckTheAnswer();
    wrongLetter_.TutorialRemoveWrongLetter();
}

void AnswerInput::AnswerLetterClick(int k) {
    if (k >= 1 && k <= keys::kAnswerSlots) {
        Prefs& store = prefs();
        const std::string letter = keys::AnswerLetter(k).Get(store);
        if (!IsEmptyOrWhiteSpace(letter) && !keys::AnswerColor(k).IsGreen(store)) {
            // The tile the letter came from gets it back. An origin that names no tile (a
            // damaged save) writes no key: the letter still leaves the slot.
            const std::string origin = keys::AnswerPosition(k).Get(store);
            if (const int tile = TileNumber(origin); tile != 0) {
                keys::OptionState(tile).Set(store, TileState::Active);
            } else {
                Log::Line("AnswerLetterClick: slot " + std::to_string(k) +
                          " holds a letter from \"" + origin +
                          "\", which is no tile; no tile gets it back");
            }
            keys::AnswerLetter(k).Set(store, "");
            if (IsPlayAnswerSound) {
                peers_.Play(&SoundsManager::Play_AnswerLetterClick);
            }
            keys::word_formed.Set(store, false);
            board_.PasteOptionLettersUI();
            board_.UpdUserAnswerLettersTxt();
            NotFullAnswer();
        }
    }
    IsPlayAnswerSound = true;
}

void AnswerInput::CheckTheAnswer() {
    // Every change of the board ends in a judgement; one under the wrong-letter tutorial (a free
    // hint letter) must not leave the tutorial's copy showing the board as it was.
    wrongLetter_.FollowBoard();
    Prefs& store = prefs();
    // Judged by what the slots hold, not by the stored copy, which only the redraw keeps.
    const std::string answer = JoinedAnswer(store);
    const std::string word = keys::RightWord.Get(store);
    if (answer == word) {
        if (winScreen_.IsOpen()) {
            // Judged already: the reveal step's tap judges, and then the booster or the free
            // letter that made it.
            return;
        }
        winScreen_.WinScreenActivate();
        if (startup_.StartFlowFinishedLevelDic) {
            ReportLevelFinished();
        }
    } else if (LetterCount(answer) != LetterCount(word)) {
        NotFullAnswer();
    } else {
        WrongAnswer();
        if (startup_.StartFlowFinishedLevelDic) {
            peers_.Report(&EventsAnalytics::Event_word_formed);
        }
    }
}

void AnswerInput::ReportLevelFinished() {
    peers_.Report(&EventsAnalytics::Event_word_formed);
    peers_.Report(&EventsAnalytics::Event_win_screen);
    peers_.Report(&EventsAnalytics::Event_level_finish);
    const int32_t level = keys::LevelNumberSaved.Get(prefs());
    for (const auto& [milestone, report] : kMilestones) {
        if (level == milestone) {
            peers_.Report(report);
        }
    }
}

void AnswerInput::NotFullAnswer() {
    GridLayoutAnswer->sprite = "anwerback";
    winScreen_.WinSettingsHeader->SetActive(true);
    for (GameObject* slot : board_.ObjAnswerLetters) {
        slot->image->sprite = "answers_letter";
    }
    AnswerBox->SetBool("IsAnswerWrong", false);
}

void AnswerInput::WrongAnswer() {
    if (!keys::word_formed.IsFalse(prefs())) {
        return;
    }
    GridLayoutAnswer->sprite = "answerback_wrongword6";
    for (GameObject* slot : board_.ObjAnswerLetters) {
        slot->image->sprite = "wrong_letter_2";
    }
    for (Text* text : board_.UserAnswerLetterTxts) {
        text->color = kRed;
    }
    StartSequence(RevealedLettersReturnBackToGreen());
    AnswerBox->SetBool("IsAnswerWrong", true);
    peers_.Play(&SoundsManager::Play_WrongWordEntered);
}

Sequence AnswerInput::RevealedLettersReturnBackToGreen() {
    co_await WaitSeconds(0.5);
    for (int k = 1; k <= keys::kAnswerSlots; ++k) {
        if (keys::AnswerColor(k).IsGreen(prefs())) {
            board_.UserAnswerLetterTxts[k - 1]->color = kGreen;
        }
    }
}

}  // namespace lumika
