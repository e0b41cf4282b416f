/*
 * Puts at most one right letter into the answer per step and marks its slot green.
 * RevealBoosterClicked picks the slot and frees it, then FindRevealLetterNumInOptionLetters fills
 * it, either by tapping a tile on offer or by moving the letter from another slot. The tap judges
 * the answer itself while the move does not; lastStepJudged_ carries that difference to
 * JudgeAfterStep, which must therefore run after the step. Payment and the unlock check sit in the
 * button's handler alone, so the step can be called without either.
 */
#include "game/boosters/RevealBooster.h"

#include "game/analytics/EventsAnalytics.h"
#include "game/board/BoardMoves.h"
#include "game/boosters/BoosterCharge.h"
#include "game/sound/SoundsManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Utf8.h"
#include "state/SavedKeys.h"

namespace lumika {

void RevealBooster::Describe(UnitTable<RevealBooster>& table) {
    table.Operation("ReveaButtonCoreClick", &RevealBooster::ReveaButtonCoreClick)
        .Operation("RevealBoosterClicked", &RevealBooster::RevealBoosterClicked)
        .Operation("FindRevealLetterNumInOptionLetters",
                   &RevealBooster::FindRevealLetterNumInOptionLetters)
        .Operation("RevealBoosterUI", &RevealBooster::RevealBoosterUI)
        .Field("RevealBoosterPriceCost", &RevealBooster::RevealBoosterPriceCost);
}

void RevealBooster::Bind(SceneBinder& b) {
    RevealBoosterCoin = b.ObjectWith("RevealBoosterCoin", &GameObject::image, "image");
    RevealFreeAmount = b.ObjectWith("RevealFreeAmount", &GameObject::text, "text");
    RevealBoosterPrice = b.ObjectWith("RevealBoosterPrice", &GameObject::text, "text");
    ButtonRevealLock = b.Object("ButtonRevealLock");
    lockTip_.Bind(b, "ButtonRevealLockTip");
    if (RevealBoosterPriceCost < 0) {
        b.Problem("RevealBoosterPriceCost", "must not be negative");
    }
}

void RevealBooster::ReveaButtonCoreClick() {
    Prefs& store = prefs();
    if (!keys::IsTutorRevealCompleted.IsTrue(store)) {
        lockTip_.Show(&EventsAnalytics::Event_reveal_booster_locked_info_toast);
        return;
    }
    peers_.Report(&EventsAnalytics::Event_reveal_booster_tap);
    // The payment comes before the step, and a refusal leaves the answer untouched.
    if (!charge_.Charge({keys::FreeRevealBoosterLeft, RevealBoosterPriceCost, false})) {
        return;
    }
    RevealBoosterClicked();
    peers_.Play(&SoundsManager::Play_RevealBoosterUsed);
    RevealBoosterUI();
    JudgeAfterStep();
}

void RevealBooster::JudgeAfterStep() {
    // AnswerInput::WrongAnswer does nothing unless word_formed reads false, so the flag is cleared
    // before the judgement.
    keys::word_formed.Set(prefs(), false);
    if (!lastStepJudged_) {
        board_.JudgeAnswer();
    }
}

void RevealBooster::RevealBoosterClicked() {
    // Cleared up front, so a step that moves a letter or reveals nothing is still judged by
    // JudgeAfterStep.
    lastStepJudged_ = false;
    Prefs& store = prefs();
    const std::vector<std::string> word = SplitLetters(keys::RightWord.Get(store));
    for (int n = 1; n <= keys::kAnswerSlots; ++n) {
        // Past the end of the word the right content is empty: with a five-letter word, an empty
        // slot 6 matches and is skipped.
        const std::string right = n <= static_cast<int>(word.size()) ? word[n - 1] : "";
        const std::string held = keys::AnswerLetter(n).Get(store);
        // A slot already holding its right letter is passed over and does not turn green.
        if (keys::AnswerColor(n).IsGreen(store) || !board_.SlotShown(n) || held == right) {
            continue;
        }
        // An occupied slot would fail LandsIn, so it is emptied first.
        if (!held.empty()) {
            board_.TakeBack(n, true);  // the wrong letter goes back without its sound
        }
        FindRevealLetterNumInOptionLetters(n);
        return;
    }
}

void RevealBooster::FindRevealLetterNumInOptionLetters(int n) {
    Prefs& store = prefs();
    const std::vector<std::string> word = SplitLetters(keys::RightWord.Get(store));
    if (n < 1 || n > keys::kAnswerSlots || n > static_cast<int>(word.size())) {
        return;
    }
    const std::string& letter = word[n - 1];
    if (!LandsIn(n)) {
        // The tap below places a tile in the first free shown slot: marking another slot green
        // would fix a wrong letter in place for good.
        Log::Line("FindRevealLetterNumInOptionLetters: slot " + std::to_string(n) +
                  " is not the first free shown slot; nothing is revealed");
        return;
    }
    for (int k = 1; k <= keys::kOptionSlots; ++k) {
        if (keys::OptionLetter(k).Is(store, letter) && keys::OptionState(k).IsActive(store)) {
            // Green before the tap, so the placed letter lands without the tap's sound.
            const std::string colour = keys::AnswerColor(n).AsText().Get(store);
            keys::AnswerColor(n).Set(store, SlotColor::Green);
            board_.PlaceTile(k);
            lastStepJudged_ = true;
            if (!keys::AnswerLetter(n).Is(store, letter)) {
                // The tap took no letter (an answer that still reads full after a bare
                // reset): a green empty slot would never take its letter again.
                keys::AnswerColor(n).AsText().Set(store, colour);
            }
            board_.RedrawAnswer();
            return;
        }
    }
    // The letter stands in the answer at another place: it moves.
    for (int m = 1; m <= keys::kAnswerSlots; ++m) {
        // Take the word CAT with T and C in slots 1 and 2 and no other C tile: slot 1's T went
        // back, no C is on offer, so slot 2's C moves to slot 1 and slot 2 is left empty. Green
        // slots are skipped because a revealed letter stays put.
        if (keys::AnswerLetter(m).Is(store, letter) && !keys::AnswerColor(m).IsGreen(store)) {
            keys::AnswerLetter(n).Set(store, letter);
            keys::AnswerLetter(m).Set(store, "");
            // The tile the letter came from goes with it, so every used tile still names a slot.
            keys::AnswerPosition(n).Set(store, keys::AnswerPosition(m).Get(store));
            keys::AnswerColor(n).Set(store, SlotColor::Green);
            board_.RedrawAnswer();
            return;
        }
    }
}

bool RevealBooster::LandsIn(int n) const {
    const Prefs& store = prefs();
    // The first empty shown slot decides alone: with 1 and 2 filled and 3 and 4 empty, the result
    // is true for a 3 that is not green and false for 4. A full answer gives false.
    for (int k = 1; k <= keys::kAnswerSlots; ++k) {
        if (keys::AnswerLetter(k).Get(store).empty() && board_.SlotShown(k)) {
            return k == n && !keys::AnswerColor(k).IsGreen(store);
        }
    }
    return false;
}

void RevealBooster::RevealBoosterUI() {
    Prefs& store = prefs();
    if (keys::IsTutorRevealCompleted.IsTrue(store)) {
        ButtonRevealLock->SetActive(false);
    } else {
        RevealBoosterCoin->SetActive(false);
        RevealFreeAmount->SetActive(false);
        RevealBoosterPrice->SetActive(false);
    }
    const int32_t free = keys::FreeRevealBoosterLeft.Get(store);
    if (free <= 0) {
        RevealBoosterCoin->SetActive(true);
        // The free branch switches off only the image, so the paid branch must switch that back on
        // as well as the object.
        RevealBoosterCoin->image->enabled = true;
        RevealBoosterPrice->text->text = std::to_string(RevealBoosterPriceCost);
        RevealFreeAmount->SetActive(false);
        RevealBoosterPrice->SetActive(true);
    } else {
        RevealBoosterCoin->image->enabled = false;
        RevealFreeAmount->text->text = std::to_string(free);
        RevealBoosterPrice->SetActive(false);
    }
}

}  // namespace lumika
