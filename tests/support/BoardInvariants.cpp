/*
 * Reads a store's rows into a map from key to row and checks that map as a game board, without
 * changing the store. ReadState takes the whole store and ReadBoard just the listed board keys;
 * BoardPart cuts a state already read down to those same keys. The checks then look up values
 * through TextOf and IntOf, which turn a missing or wrongly typed row into a default.
 * BoardProblems judges one state and ProgressProblems a pair of states in time order; both return
 * readable messages, and an empty list means nothing was found.
 */
#include "support/BoardInvariants.h"

#include <charconv>
#include <cstdio>

#include "game/level/LevelVariables.h"
#include "platform/Utf8.h"
#include "state/SavedKeys.h"

namespace lumika {

namespace {

// Tiles and slots are numbered from 1 in the saved keys, so the loops over them run from 1 up to
// and including these counts.
constexpr int kTiles = keys::kOptionSlots;
constexpr int kSlots = keys::kAnswerSlots;

// The tile a position key names, or 0.
int TileNumber(const std::string& text) {
    // Stays 0 when nothing can be parsed, and 0 is free to mean "no tile" because numbering starts
    // at 1.
    int tile = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), tile);
    // The whole text must be the number: "12" gives tile 12, while "12a" stops before the end and
    // gives 0. "13" parses in full but fails the range check below.
    const bool whole = !text.empty() && ec == std::errc() && end == text.data() + text.size();
    return whole && tile >= 1 && tile <= kTiles ? tile : 0;
}

bool Dealt(const SavedState& state) {
    // The flag is saved as text, so a missing row, an integer row or any other spelling counts as
    // not dealt.
    return TextOf(state, "LevelVariablesSet") == "true";
}

// Empty slots add nothing, so gaps vanish: К, an empty slot and Т join to "КТ", the same as К and
// Т side by side.
std::string JoinedSlots(const SavedState& state) {
    std::string joined;
    for (int k = 1; k <= kSlots; ++k) {
        joined += TextOf(state, keys::AnswerLetter(k).name);
    }
    return joined;
}

// The separator is added even around an empty letter, so a blank tile still shows as a gap and two
// different layouts do not read alike.
std::string Letters(const SavedState& state) {
    std::string out;
    for (int n = 1; n <= kTiles; ++n) {
        out += (n > 1 ? " " : "") + TextOf(state, keys::OptionLetter(n).name);
    }
    return out;
}

}  // namespace

SavedState ReadState(const Prefs& prefs) {
    SavedState state;
    prefs.ForEach([&state](std::string_view key, Prefs::ValueType type, std::string_view text,
                           int32_t value) {
        // The callback receives string views, so key and text are copied into strings the state
        // owns and can keep after the walk ends.
        state.emplace(std::string(key),
                      Prefs::Row{std::string(key), type, std::string(text), value});
    });
    return state;
}

const std::vector<std::string>& BoardKeyNames() {
    // Built on the first call and kept for the rest of the run, so callers may hold the reference.
    // A check that starts reading another key needs it listed here; otherwise ReadBoard and
    // BoardPart drop it and the check sees just the default.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> board = {
            "LevelNumberSaved", "BalanceCoins", "RightWord", "UserFullAnswer", "IsLevelCompleted",
            "LevelVariablesSet", "IsRemoveBoosterUsed",
            // The adverts watched, the shop offer's cool-down and the welcome-back gifts
            // collected (EconomyRules.h).
            "ad_rewarded_viewed", "ad_rewarded_viewed_placement", "Event_rewarded_ad_timer",
            "ShopRewordTimeBlockFinish", "NumWelcomeBack",
            // What decided payouts have not yet counted in, and the level being left for the
            // next (EconomyRules.h).
            "CoinsOwed", "LevelBeingLeft",
            // the boosters' free uses, and which tutorials a player still has to go through
            "FreeRevealBoosterLeft", "FreeRemoveBoosterLeft", "IsTutorInputCompleted",
            "IsTutorRevealCompleted", "IsTutorRemoveBoosterCompleted",
            "IsTutorRemoveLetterCompleted"};
        for (int n = 1; n <= kTiles; ++n) {
            board.emplace_back(keys::OptionLetter(n).name);
            board.emplace_back(keys::OptionState(n).name);
        }
        for (int k = 1; k <= kSlots; ++k) {
            board.emplace_back(keys::AnswerLetter(k).name);
            board.emplace_back(keys::AnswerPosition(k).name);
            board.emplace_back(keys::AnswerColor(k).name);
        }
        return board;
    }();
    return names;
}

SavedState ReadBoard(const Prefs& prefs) {
    SavedState state;
    for (const std::string& key : BoardKeyNames()) {
        // The type is asked first, so the value is fetched with the matching getter and a getter's
        // default is never recorded as a saved value.
        switch (prefs.TypeOf(key)) {
            case Prefs::ValueType::Text:
                state.emplace(key,
                              Prefs::Row{key, Prefs::ValueType::Text, prefs.GetString(key), 0});
                break;
            case Prefs::ValueType::Int:
                state.emplace(key, Prefs::Row{key, Prefs::ValueType::Int, "", prefs.GetInt(key)});
                break;
            // No row is added for an absent key. A store with none of the board keys therefore
            // gives an empty state, which the checks accept without complaint.
            case Prefs::ValueType::Missing:
                break;
        }
    }
    return state;
}

SavedState BoardPart(const SavedState& state) {
    SavedState part;
    for (const std::string& key : BoardKeyNames()) {
        if (const auto it = state.find(key); it != state.end()) {
            part.emplace(key, it->second);
        }
    }
    return part;
}

uint64_t DigestOf(const SavedState& state) {
    std::vector<Prefs::Row> rows;
    rows.reserve(state.size());
    // The map's key can be left out because each row carries its own. Rows are handed over in the
    // map's key order.
    for (const auto& [key, row] : state) {
        rows.push_back(row);
    }
    return Prefs::DigestOf(std::move(rows));
}

std::string TextOf(const SavedState& state, std::string_view key) {
    const auto it = state.find(key);
    // An integer row reads as empty text, just like a missing one.
    return it != state.end() && it->second.type == Prefs::ValueType::Text ? it->second.text : "";
}

int32_t IntOf(const SavedState& state, std::string_view key, int32_t defaultValue) {
    const auto it = state.find(key);
    return it != state.end() && it->second.type == Prefs::ValueType::Int ? it->second.number
                                                                         : defaultValue;
}

bool AnswerFollowsSlots(const SavedState& state) {
    // With no answer saved and all slots empty, both sides are empty and this holds.
    return TextOf(state, "UserFullAnswer") == JoinedSlots(state);
}

namespace {

// A revealed (green) slot holds the word's letter at its place, for good.
void AddRevealProblems(const SavedState& state, std::vector<std::string>& problems) {
    // Split into letters, not indexed by byte, because a Cyrillic letter takes more than one byte
    // in UTF-8. Slot k is compared with word[k - 1].
    const std::vector<std::string> word = SplitLetters(TextOf(state, "RightWord"));
    for (int k = 1; k <= kSlots; ++k) {
        if (TextOf(state, keys::AnswerColor(k).name) != "green") {
            continue;
        }
        const std::string letter = TextOf(state, keys::AnswerLetter(k).name);
        // A green slot past the end of the word, such as slot 4 of a three-letter word, gets
        // "(none)", which no single letter or empty slot equals, so it is reported.
        const std::string right =
            k <= static_cast<int>(word.size()) ? word[k - 1] : std::string("(none)");
        if (letter != right) {
            problems.push_back("slot " + std::to_string(k) + " is revealed but holds \"" + letter +
                               "\", not \"" + right + "\"");
        }
    }
}

// Once the remove booster has worked, the tiles left on offer and the letters placed outside
// the revealed slots are exactly one per letter still to find: a used tile is either in the
// answer or used up by the booster, never lost or doubled.
void AddRemovedTileProblems(const SavedState& state, std::vector<std::string>& problems) {
    // The count means something just while a word is being solved, so a won level or a state
    // without a word is skipped.
    if (TextOf(state, "IsLevelCompleted") == "true" || TextOf(state, "RightWord").empty()) {
        return;
    }
    int free = 0;
    for (int n = 1; n <= kTiles; ++n) {
        free += TextOf(state, keys::OptionState(n).name) == "active";
    }
    int placed = 0;
    int revealed = 0;
    for (int k = 1; k <= kSlots; ++k) {
        const bool green = TextOf(state, keys::AnswerColor(k).name) == "green";
        revealed += green;
        placed += !green && !TextOf(state, keys::AnswerLetter(k).name).empty();
    }
    // For a five-letter word with one revealed slot, 4 letters are left to find; 3 active tiles
    // and 1 placed letter match. With 2 active tiles and 1 placed letter the sum is 3, and a
    // problem is reported.
    const int toFind = static_cast<int>(SplitLetters(TextOf(state, "RightWord")).size()) - revealed;
    if (free + placed != toFind) {
        problems.push_back("after the remove booster " + std::to_string(free) +
                           " tiles on offer and " + std::to_string(placed) +
                           " placed letters stand for " + std::to_string(toFind) +
                           " letters still to find");
    }
}

}  // namespace

std::vector<std::string> BoardProblems(const SavedState& state, BoardAllowance allowance) {
    std::vector<std::string> problems;
    if (state.empty()) {
        return problems;
    }
    if (const int32_t coins = IntOf(state, "BalanceCoins"); coins < 0) {
        problems.push_back("BalanceCoins is " + std::to_string(coins) + ", below 0");
    }
    // Counts the slots each tile fills, indexed directly by tile number; entry 0 stays unused.
    int filling[kTiles + 1] = {};
    for (int k = 1; k <= kSlots; ++k) {
        const std::string letter = TextOf(state, keys::AnswerLetter(k).name);
        // Position and tile state are checked for filled slots alone, so a position left over in
        // an empty slot is ignored.
        if (letter.empty()) {
            continue;
        }
        const std::string origin = TextOf(state, keys::AnswerPosition(k).name);
        const int tile = TileNumber(origin);
        if (tile == 0) {
            problems.push_back("slot " + std::to_string(k) + " holds \"" + letter + "\" from \"" +
                               origin + "\", which is no tile");
            // Without a valid tile number there is no state key to look up and nothing to count.
            continue;
        }
        if (TextOf(state, keys::OptionState(tile).name) != "inactive") {
            problems.push_back("slot " + std::to_string(k) + " holds tile " + std::to_string(tile) +
                               ", which is \"" + TextOf(state, keys::OptionState(tile).name) +
                               "\", not inactive");
        }
        // Tests for exactly 2 so that a tile found in three slots is still reported once.
        if (++filling[tile] == 2) {
            problems.push_back("tile " + std::to_string(tile) + " fills two slots");
        }
    }
    // A tile the remove booster took away is inactive without being in the answer.
    const bool removedTiles =
        allowance.tilesRemoved || TextOf(state, "IsRemoveBoosterUsed") == "true";
    // Needs the finished counts from the slot loop above. This is the reverse direction: that loop
    // starts from slots and finds tiles not inactive, this one starts from inactive tiles and
    // finds those without a slot.
    for (int n = 1; n <= kTiles; ++n) {
        if (!removedTiles && filling[n] == 0 &&
            TextOf(state, keys::OptionState(n).name) == "inactive") {
            problems.push_back("tile " + std::to_string(n) + " is inactive but in no slot");
        }
    }
    AddRevealProblems(state, problems);
    // The exact count holds when the booster's button is the sole cause of missing tiles, so
    // either allowance switches it off.
    if (TextOf(state, "IsRemoveBoosterUsed") == "true" && !allowance.tilesRemoved &&
        !allowance.operationsCalled) {
        AddRemovedTileProblems(state, problems);
    }
    const std::string joined = JoinedSlots(state);
    // The allowance excuses an old answer just while the slots are all empty; once one letter is
    // placed, a mismatch is reported again.
    const bool staleAfterReset = allowance.staleAnswer && joined.empty();
    if (!AnswerFollowsSlots(state) && !staleAfterReset) {
        problems.push_back("UserFullAnswer is \"" + TextOf(state, "UserFullAnswer") +
                           "\", the slots hold \"" + joined + "\"");
    }
    if (Dealt(state)) {
        for (int n = 1; n <= kTiles; ++n) {
            if (TextOf(state, keys::OptionLetter(n).name).empty()) {
                problems.push_back("the dealt level has no letter on tile " + std::to_string(n));
            }
        }
    }
    return problems;
}

std::vector<std::string> ProgressProblems(const SavedState& before, const SavedState& after) {
    std::vector<std::string> problems;
    if (before.empty()) {
        return problems;
    }
    // A missing level number reads as 0, which the first-level case below relies on.
    const int32_t from = IntOf(before, "LevelNumberSaved");
    const int32_t to = IntOf(after, "LevelNumberSaved");
    const std::string levels = " from level " + std::to_string(from) + " to " + std::to_string(to);
    if (from < 1 && to == 1) {
        return problems;  // no level comes before the first: the level start plays level 1
    }
    // The branches exclude each other, so one step yields at most one problem. From level 3, going
    // to 2 went back, 5 is a jump even if level 3 was won, and 4 is fine if level 3 was won.
    if (to < from) {
        problems.push_back("the level went back" + levels);
    } else if (to > from + 1) {
        problems.push_back("the level jumped" + levels);
    } else if (to == from + 1 && TextOf(before, "IsLevelCompleted") != "true") {
        problems.push_back("the level moved on without a win" + levels);
    } else if (to == from && Dealt(before) && Dealt(after) &&
               TextOf(before, "RightWord") == TextOf(after, "RightWord") &&
               Letters(before) != Letters(after)) {
        // Another word is dealt anew when the saved board was not the level's; the same word
        // keeps its letters.
        problems.push_back("the letters of level " + std::to_string(from) + " changed from " +
                           Letters(before) + " to " + Letters(after));
    }
    return problems;
}

std::string DescribeBoard(const SavedState& state) {
    std::string answer;
    for (int k = 1; k <= kSlots; ++k) {
        const std::string letter = TextOf(state, keys::AnswerLetter(k).name);
        // An empty slot is drawn as "_" so that positions stay readable, unlike in JoinedSlots: К,
        // empty, Т starts as "К·_·Т".
        answer += (k > 1 ? "·" : "") + (letter.empty() ? "_" : letter);
    }
    std::string tiles;
    for (int n = 1; n <= kTiles; ++n) {
        // A trailing "-" marks an inactive tile, whether it sits in the answer or was removed by
        // the booster.
        tiles += (n > 1 ? " " : "") + TextOf(state, keys::OptionLetter(n).name) +
                 (TextOf(state, keys::OptionState(n).name) == "inactive" ? "-" : "");
    }
    return "level " + std::to_string(IntOf(state, "LevelNumberSaved")) + ", word " +
           TextOf(state, "RightWord") + ", won " + TextOf(state, "IsLevelCompleted") + ", coins " +
           std::to_string(IntOf(state, "BalanceCoins")) + ", answer " + answer + ", tiles " + tiles;
}

}  // namespace lumika
