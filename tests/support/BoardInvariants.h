#pragma once

// What a saved board must look like, and how it may change: the checks shared by the kill
// test (on store files left by a killed lumika-sim) and the fuzzer (on the live store).
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Prefs.h"

namespace lumika {

// A whole saved state, key by key.
using SavedState = std::map<std::string, Prefs::Row, std::less<>>;

SavedState ReadState(const Prefs& prefs);
// The keys the checks below and EconomyRules read: the level, the coins, the word, the tiles,
// the slots, the adverts watched and the offer's cool-down, the gifts collected, the boosters'
// free uses; and the tutorial flags, by which a player knows which overlay covers the board.
const std::vector<std::string>& BoardKeyNames();
// Only those keys of a store: the checks see the same, for much less copying.
SavedState ReadBoard(const Prefs& prefs);
SavedState BoardPart(const SavedState& state);
// As text (16 hex digits, as lumika-sim prints a commit's): Prefs::DigestText.
uint64_t DigestOf(const SavedState& state);

// A text key as the game reads it (anything else: empty).
std::string TextOf(const SavedState& state, std::string_view key);
int32_t IntOf(const SavedState& state, std::string_view key, int32_t defaultValue = 0);

// What a caller from outside may have done to the board that a player cannot.
struct BoardAllowance {
    // The board reset ("LevelsDic.ClearPrefsLevelData") was called on its own and the answer
    // has not been redrawn since: "UserFullAnswer" may still hold the answer from before it,
    // as long as every slot is empty, as the reset left them.
    bool staleAnswer = false;
    // The remove step ("LevelVariables.RemoveBoosterClicked") was called on its own on this
    // board: tiles may be used up without "IsRemoveBoosterUsed", which the button sets.
    bool tilesRemoved = false;
    // Operations were called from outside on this board: one may have dealt it again (a
    // regeneration) while "IsRemoveBoosterUsed" still marks the level.
    bool operationsCalled = false;
};

// Problems of one state; none for a proper board (or a store never written):
// - the balance is not below 0;
// - every filled answer slot names its tile, 1..12, and that tile is inactive;
// - every inactive tile fills exactly one slot (unless the remove booster was used);
// - a revealed (green) slot holds the word's letter at its place;
// - once the remove booster was used, the tiles on offer and the letters placed outside the
//   revealed slots are one per letter still to find;
// - "UserFullAnswer" is the eight slots joined (but see BoardAllowance);
// - a dealt level ("LevelVariablesSet" true) has all twelve letters.
std::vector<std::string> BoardProblems(const SavedState& state, BoardAllowance allowance = {});

// Whether "UserFullAnswer" is the eight slots joined, as every redraw of the answer leaves it.
bool AnswerFollowsSlots(const SavedState& state);

// Problems of going from `before` to the later state `after`: the level never goes back and
// moves on only by one and only from a won level ("IsLevelCompleted" true); while it stays, the
// twelve dealt letters stay too.
std::vector<std::string> ProgressProblems(const SavedState& before, const SavedState& after);

// "level 3, word КОТ, answer К·О, tiles К Т О …", for failure reports.
std::string DescribeBoard(const SavedState& state);

}  // namespace lumika
