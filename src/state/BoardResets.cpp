/*
 * Writes a board's saved keys back to their starting values, with one helper for each group of
 * numbered keys, counted from 1. The public resets differ in which helpers they combine and which
 * single keys they add.
 */
#include "state/BoardResets.h"

#include "state/SavedKeys.h"

namespace lumika {

namespace {

void AllTilesOnOffer(Prefs& prefs) {
    for (int n = 1; n <= keys::kOptionSlots; ++n) {
        keys::OptionState(n).Set(prefs, TileState::Active);
    }
}

void AllSlotsFreeAndWhite(Prefs& prefs) {
    for (int k = 1; k <= keys::kAnswerSlots; ++k) {
        keys::AnswerLetter(k).Set(prefs, "");
        keys::AnswerColor(k).Set(prefs, SlotColor::White);
    }
}

void NoLetterRevealed(Prefs& prefs) {
    for (int i = 1; i <= keys::kRevealedFlags; ++i) {
        keys::RevealedLetter(i).Set(prefs, false);
    }
}

}  // namespace

void ResetBoardForRegeneration(Prefs& prefs) {
    AllTilesOnOffer(prefs);
    AllSlotsFreeAndWhite(prefs);
}

void ResetBoardForMigration(Prefs& prefs) {
    // Built on the regeneration reset, so a key added there is reset here too.
    ResetBoardForRegeneration(prefs);
    keys::IsLevelCompleted.Set(prefs, false);
    NoLetterRevealed(prefs);
}

void ResetBoardForNextLevel(Prefs& prefs) {
    AllSlotsFreeAndWhite(prefs);
    for (int k = 1; k <= keys::kAnswerSlots; ++k) {
        keys::AnswerPosition(k).Set(prefs, "");
    }
    // A stored copy of the joined letters: emptying the slots does not change it.
    keys::UserFullAnswer.Set(prefs, "");
    keys::IsLevelCompleted.Set(prefs, false);
    AllTilesOnOffer(prefs);
    keys::IsRemoveBoosterUsed.Set(prefs, false);
    keys::level_start.Set(prefs, false);
    NoLetterRevealed(prefs);
}

}  // namespace lumika
