/*
 * Loads a level pack and turns it into the map the game plays from. LoadFile reads the JSON and
 * FromJson accepts it only if CheckLevelEntries found no problem at all.
 */
#include "game/levels/NewDict.h"

#include <nlohmann/json.hpp>

#include "game/levels/LevelPackCheck.h"
#include "platform/Errors.h"
#include "platform/JsonFile.h"

namespace lumika {

std::optional<std::string> LevelMap::WordOfLevel(int32_t level) const {
    // Testing for less than 1 first keeps a negative level from becoming a huge size_t. With 3
    // entries, levels 1 to 3 read positions 0 to 2.
    if (level < 1 || static_cast<size_t>(level) > entries_.size()) {
        return std::nullopt;
    }
    return entries_[static_cast<size_t>(level) - 1].second;
}

LevelMap NewDict::ToDictionary() const {
    LevelMap map;
    for (const auto& entry : NumOfItems) {
        map.Add(entry.num, entry.word);
    }
    return map;
}

NewDict NewDict::FromJson(const nlohmann::json& document, const std::string& fileLabel) {
    LevelPackEntries entries = CheckLevelEntries(document);
    if (!entries.isPack) {
        // front() has an element here: CheckLevelEntries adds a problem whenever it leaves isPack
        // false.
        throw DataError(fileLabel + ": " + entries.problems.front());
    }
    if (!entries.problems.empty()) {
        std::string message =
            fileLabel + ": " + std::to_string(entries.problems.size()) + " bad level(s):";
        for (const auto& p : entries.problems) {
            message += "\n  " + p;
        }
        throw DataError(message);
    }
    NewDict dict;
    dict.NumOfItems = std::move(entries.levels);
    return dict;
}

NewDict NewDict::LoadFile(const std::filesystem::path& file) {
    return FromJson(ReadJsonFile(file), file.string());
}

}  // namespace lumika
