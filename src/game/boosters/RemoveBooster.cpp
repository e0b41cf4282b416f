/*
 * Rebuilds the tiles on offer from the word itself and clears the answer down to its revealed
 * letters. A tap goes through the unlock and once-only checks, then payment, then the free step in
 * RemoveBoosterClicked, then the button's redraw. State passes between these methods through saved
 * keys, not members: the step writes tile states, answer letters and tile positions there, and the
 * board is redrawn and judged after all of them are written. RemoveBoosterUI reads the used flag,
 * so it runs after the flag is set.
 */
#include "game/boosters/RemoveBooster.h"

#include "game/analytics/EventsAnalytics.h"
#include "game/board/BoardMoves.h"
#include "game/boosters/BoosterCharge.h"
#include "game/sound/SoundsManager.h"
#include "platform/Engine.h"
#include "platform/Utf8.h"
#include "state/SavedKeys.h"

namespace lumika {

namespace {

// The tile 1..12 a position key names, or 0.
int TileOf(const std::string& origin) {
    // The text must match exactly: "7" gives 7, while "07", "13" or an empty text gives 0.
    for (int k = 1; k <= keys::kOptionSlots; ++k) {
        if (origin == std::to_string(k)) {
            return k;
        }
    }
    return 0;
}

}  // namespace

void RemoveBooster::Describe(UnitTable<RemoveBooster>& table) {
    table.Operation("RemoveButtonCoreClick", &RemoveBooster::RemoveButtonCoreClick)
        .Operation("RemoveBoosterClicked", &RemoveBooster::RemoveBoosterClicked)
        .Operation("RemoveBoosterUI", &RemoveBooster::RemoveBoosterUI)
        .Field("RemoveBoosterPriceCost", &RemoveBooster::RemoveBoosterPriceCost);
}

void RemoveBooster::Bind(SceneBinder& b) {
    CoinRemove = b.Object("CoinRemove");
    RemoveFreeAmount = b.ObjectWith("RemoveFreeAmount", &GameObject::text, "text");
    RemoveBoosterPrice = b.ObjectWith("RemoveBoosterPrice", &GameObject::text, "text");
    ButtonRemoveLock = b.Object("ButtonRemoveLock");
    ButtonRemoveLockIcon = b.Object("ButtonRemoveLockIcon");
    lockTip_.Bind(b, "ButtonRemoveLockTip");
    if (RemoveBoosterPriceCost < 0) {
        b.Problem("RemoveBoosterPriceCost", "must not be negative");
    }
}

void RemoveBooster::RemoveButtonCoreClick() {
    Prefs& store = prefs();
    const bool unlocked = keys::IsTutorRemoveBoosterCompleted.IsTrue(store);
    if (keys::IsRemoveBoosterUsed.IsFalse(store) && unlocked) {
        peers_.Report(&EventsAnalytics::Event_remove_booster_tap);
        if (!charge_.Charge({keys::FreeRemoveBoosterLeft, RemoveBoosterPriceCost, true})) {
            return;
        }
        keys::IsRemoveBoosterUsed.Set(store, true);
        RemoveBoosterClicked();
        peers_.Play(&SoundsManager::Play_RemovelBoosterUsed);
        RemoveBoosterUI();
    } else if (keys::IsTutorRemoveBoosterCompleted.IsFalse(store)) {
        lockTip_.Show(&EventsAnalytics::Event_remove_booster_locked_info_toast);
    }
}

void RemoveBooster::RemoveBoosterClicked() {
    Prefs& store = prefs();
    // Every tile is switched off first, so in the loop below Inactive means not yet taken by an
    // earlier letter.
    for (int k = 1; k <= keys::kOptionSlots; ++k) {
        keys::OptionState(k).Set(store, TileState::Inactive);
    }
    const std::vector<std::string> word = SplitLetters(keys::RightWord.Get(store));
    // One tile back for each letter not revealed: the lowest-numbered that holds it and is not
    // taken already, so a letter twice in the word gets two tiles, whichever tiles the letters
    // in the answer came from.
    for (int i = 1; i <= static_cast<int>(word.size()); ++i) {
        if (i <= keys::kAnswerSlots && keys::AnswerColor(i).IsGreen(store)) {
            continue;
        }
        // For NOON with slot 1 green and tiles 2 N, 5 O, 7 N, 9 O: the first N is skipped, the Os
        // take 5 and 9, the last N takes 2, and 7 stays off.
        for (int k = 1; k <= keys::kOptionSlots; ++k) {
            if (keys::OptionLetter(k).Is(store, word[i - 1]) &&
                keys::OptionState(k).IsInactive(store)) {
                keys::OptionState(k).Set(store, TileState::Active);
                break;
            }
        }
    }
    for (int n = 1; n <= keys::kAnswerSlots; ++n) {
        if (!keys::AnswerColor(n).IsGreen(store)) {
            keys::AnswerLetter(n).Set(store, "");
        }
    }
    // Needs the final tile states from above, and mends the positions before the board is redrawn.
    KeepRevealedOnUsedTiles();
    board_.RedrawAnswer();
    board_.RedrawTiles();
    board_.JudgeAnswer();
}

void RemoveBooster::KeepRevealedOnUsedTiles() {
    Prefs& store = prefs();
    bool named[keys::kOptionSlots + 1] = {};
    std::vector<int> moved;
    for (int n = 1; n <= keys::kAnswerSlots; ++n) {
        if (!keys::AnswerColor(n).IsGreen(store)) {
            continue;
        }
        const int tile = TileOf(keys::AnswerPosition(n).Get(store));
        // Slots whose tile is still used keep it, and claim it before any letter moves; a single
        // pass could give that tile to an earlier slot's letter. A tile named by two slots stays
        // with the lower one.
        if (tile != 0 && keys::OptionState(tile).IsInactive(store) && !named[tile]) {
            named[tile] = true;
        } else {
            moved.push_back(n);
        }
    }
    for (const int n : moved) {
        const std::string letter = keys::AnswerLetter(n).Get(store);
        for (int k = 1; k <= keys::kOptionSlots; ++k) {
            // In the NOON case, if slot 1's N came from tile 2, now on offer, its position becomes
            // 7. With no unclaimed used tile of that letter the old position stays.
            if (!named[k] && keys::OptionLetter(k).Is(store, letter) &&
                keys::OptionState(k).IsInactive(store)) {
                keys::AnswerPosition(n).Set(store, std::to_string(k));
                named[k] = true;
                break;
            }
        }
    }
}

void RemoveBooster::RemoveBoosterUI() {
    Prefs& store = prefs();
    const bool unlocked = keys::IsTutorRemoveBoosterCompleted.IsTrue(store);
    if (unlocked) {
        ButtonRemoveLock->SetActive(false);
        const int32_t free = keys::FreeRemoveBoosterLeft.Get(store);
        // Zero or less means paid, the same split BoosterCharge makes with its test for at least
        // 1.
        const bool paid = free <= 0;
        CoinRemove->SetActive(paid);
        RemoveBoosterPrice->text->text = std::to_string(RemoveBoosterPriceCost);
        RemoveFreeAmount->text->text = std::to_string(free);
        RemoveFreeAmount->SetActive(!paid);
        RemoveBoosterPrice->SetActive(paid);
    } else {
        CoinRemove->SetActive(false);
        RemoveFreeAmount->SetActive(false);
        RemoveBoosterPrice->SetActive(false);
    }
    // The cover marks the booster used on this level once the padlock has gone.
    if (keys::IsRemoveBoosterUsed.IsTrue(store)) {
        ButtonRemoveLockIcon->SetActive(false);
        ButtonRemoveLock->SetActive(true);
    } else if (keys::IsRemoveBoosterUsed.IsFalse(store) && unlocked) {
        ButtonRemoveLockIcon->SetActive(false);
        ButtonRemoveLock->SetActive(false);
    }
}

}  // namespace lumika
