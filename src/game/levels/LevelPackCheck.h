#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/levels/LevelsDictionaryClass.h"

namespace lumika {

class Resources;

// The rules of a level pack, shared by the game's loader (NewDict) and the lumika-pack tool.
// Nothing here throws on a bad pack: every problem is collected, each naming its item.

// The level entries that could be read, and one line per problem of the document's entries.
struct LevelPackEntries {
    bool isPack = false;  // the document is an object with a "NumOfItems" array
    std::vector<LevelsDictionaryClass> levels;  // in pack order; one per well-formed item
    std::vector<size_t> index;                  // levels[i] is NumOfItems[index[i]]
    std::vector<std::string> problems;
};

// What is wrong with a word, e.g. "has 2 letters, not 3 to 8"; empty when it is good.
std::string LevelWordProblem(const std::string& word);

// "NumOfItems[i] (num n, "WORD")": how a problem names a level.
std::string LevelLabel(size_t index, const LevelsDictionaryClass& level);

// The rules the game enforces: the {"NumOfItems":[...]} shape, an integer num and a text word
// in each item, num used once, words of 3 to 8 letters of the alphabet.
LevelPackEntries CheckLevelEntries(const nlohmann::json& document);

// A word that more than one level uses (a pack-tool rule: the game plays such a pack).
std::vector<std::string> DuplicateWordProblems(const LevelPackEntries& entries);

// The four pictures "_LevelsImages/<WORD>_1".."_4" of every level: listed in the manifest, an
// existing regular file, and four different files.
std::vector<std::string> PictureProblems(const LevelPackEntries& entries,
                                         const Resources& resources);

}  // namespace lumika
