/*
 * Turns the level file's JSON into a checked list of numbered words and looks words up by level.
 * LoadFile reads the file and hands the document to FromJson, which checks its shape, then tests
 * the entries one by one with WordProblem. Problems are gathered and thrown together as one
 * DataError, so a caller gets either a dictionary with no entry rejected or an exception.
 * ToDictionary then copies the entries into a LevelMap for WordOfLevel.
 */
#include "game/NewDict.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "game/Alphabet.h"
#include "platform/Errors.h"
#include "platform/JsonFile.h"
#include "platform/Utf8.h"

namespace lumika {

// Levels count from 1 and are found by position in entries_, not by num: level 1 reads index 0.
// Zero, negative numbers and levels past the end give nullopt.
std::optional<std::string> LevelMap::WordOfLevel(int32_t level) const {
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

namespace {

// Returns the end of a sentence that FromJson starts with "the word", or an empty string for a
// good word. Length is counted in split letters rather than bytes, and the first letter outside
// the alphabet ends the check.
std::string WordProblem(const std::string& word) {
    const auto letters = SplitLetters(word);
    if (letters.size() < 3 || letters.size() > 8) {
        return "has " + std::to_string(letters.size()) + " letters, not 3 to 8";
    }
    for (const auto& letter : letters) {
        if (!IsAlphabetLetter(letter)) {
            return "has the letter \"" + letter + "\", which is not in the alphabet";
        }
    }
    return {};
}

}  // namespace

NewDict NewDict::FromJson(const nlohmann::json& document, const std::string& fileLabel) {
    if (!document.is_object() || !document.contains("NumOfItems") ||
        !document["NumOfItems"].is_array()) {
        throw DataError(fileLabel + ": expected an object with a \"NumOfItems\" array");
    }
    NewDict dict;
    std::vector<std::string> problems;
    std::set<int32_t> seen;
    const auto& items = document["NumOfItems"];
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        const std::string where = "NumOfItems[" + std::to_string(i) + "]";
        if (!item.is_object() || !item.contains("num") || !item["num"].is_number_integer() ||
            !item.contains("word") || !item["word"].is_string()) {
            problems.push_back(where + ": needs an integer \"num\" and a text \"word\"");
            // Skipping here keeps the typed reads below from throwing on a missing or wrong field,
            // which would end the collecting early.
            continue;
        }
        LevelsDictionaryClass entry{item["num"].get<int32_t>(), item["word"].get<std::string>()};
        const std::string label =
            where + " (num " + std::to_string(entry.num) + ", \"" + entry.word + "\")";
        // insert reports false for a num already in the set, so the later of two equal entries is
        // the one named.
        if (!seen.insert(entry.num).second) {
            problems.push_back(label + ": num is used twice");
        }
        if (const std::string problem = WordProblem(entry.word); !problem.empty()) {
            problems.push_back(label + ": the word " + problem);
        }
        // The move comes last because the label and the word check still read the entry.
        dict.NumOfItems.push_back(std::move(entry));
    }
    if (!problems.empty()) {
        std::string message = fileLabel + ": " + std::to_string(problems.size()) + " bad level(s):";
        for (const auto& p : problems) {
            message += "\n  " + p;
        }
        throw DataError(message);
    }
    return dict;
}

NewDict NewDict::LoadFile(const std::filesystem::path& file) {
    return FromJson(ReadJsonFile(file), file.string());
}

}  // namespace lumika
