#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "game/levels/LevelsDictionaryClass.h"

namespace lumika {

// The catalogue map: num -> word, in insertion order. Level n is the entry at position n - 1,
// whatever its num.
class LevelMap {
public:
    void Add(int32_t num, std::string word) { entries_.emplace_back(num, std::move(word)); }
    size_t Count() const { return entries_.size(); }
    // The word of level n (counted from 1); none when n is outside the catalogue.
    std::optional<std::string> WordOfLevel(int32_t level) const;
    const std::vector<std::pair<int32_t, std::string>>& Entries() const { return entries_; }

private:
    std::vector<std::pair<int32_t, std::string>> entries_;
};

// The level list in play order, as stored in data/levels.json: {"NumOfItems":[{"num","word"}]}.
struct NewDict {
    std::vector<LevelsDictionaryClass> NumOfItems;

    LevelMap ToDictionary() const;

    // Reads and checks a level pack: unique num, words of 3 to 8 letters of the game's alphabet.
    // Throws DataError naming the file and every bad entry.
    static NewDict LoadFile(const std::filesystem::path& file);
    static NewDict FromJson(const nlohmann::json& document, const std::string& fileLabel);
};

}  // namespace lumika
