/*
 * Checks a parsed level pack and describes its faults in text, going on after a bad item instead
 * of stopping there. CheckLevelEntries comes first and turns the document into LevelPackEntries;
 * DuplicateWordProblems and PictureProblems then work on that result. Unreadable items are left
 * out of the levels, so a parallel index keeps each level's place in the document for the
 * messages. A level with a repeated num or a bad word stays in the list, so a caller has to look
 * at the problems before using the levels.
 */
#include "game/levels/LevelPackCheck.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

#include "game/levels/Alphabet.h"
#include "game/levels/LevelPictures.h"
#include "platform/Resources.h"
#include "platform/Utf8.h"

namespace lumika {

// Letters are counted, not bytes: "КОТ" is 6 bytes in UTF-8 but 3 letters. The length is tested
// first, so a word reports one fault at most, and an empty word reports 0 letters. Lower case
// fails, as the alphabet holds upper case only.
std::string LevelWordProblem(const std::string& word) {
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

std::string LevelLabel(size_t index, const LevelsDictionaryClass& level) {
    return "NumOfItems[" + std::to_string(index) + "] (num " + std::to_string(level.num) + ", \"" +
           level.word + "\")";
}

LevelPackEntries CheckLevelEntries(const nlohmann::json& document) {
    LevelPackEntries result;
    // The order of the tests matters: on a const document operator[] needs a key that exists, so
    // contains has to come before it.
    if (!document.is_object() || !document.contains("NumOfItems") ||
        !document["NumOfItems"].is_array()) {
        result.problems.push_back("expected an object with a \"NumOfItems\" array");
        return result;
    }
    result.isPack = true;
    std::set<int32_t> seen;
    const auto& items = document["NumOfItems"];
    for (size_t i = 0; i < items.size(); ++i) {
        const auto& item = items[i];
        // is_number_integer accepts signed and unsigned integers but neither 1.0 nor the text "1".
        if (!item.is_object() || !item.contains("num") || !item["num"].is_number_integer() ||
            !item.contains("word") || !item["word"].is_string()) {
            result.problems.push_back("NumOfItems[" + std::to_string(i) +
                                      "]: needs an integer \"num\" and a text \"word\"");
            continue;
        }
        // The library would wrap a num past the 32-bit range (4294967297 becomes 1).
        const auto& num = item["num"];
        // Unsigned values are compared as uint64_t, because reading 18446744073709551615 as
        // int64_t would give -1, which fits 32 bits and would pass.
        if (num.is_number_unsigned() ? num.get<uint64_t>() > uint64_t{INT32_MAX}
                                     : !std::in_range<int32_t>(num.get<int64_t>())) {
            // The num does not fit LevelsDictionaryClass, so LevelLabel cannot be used and the
            // message prints the number as the document has it.
            result.problems.push_back("NumOfItems[" + std::to_string(i) + "] (num " + num.dump() +
                                      ", \"" + item["word"].get<std::string>() +
                                      "\"): num is not from " + std::to_string(INT32_MIN) + " to " +
                                      std::to_string(INT32_MAX));
            continue;
        }
        LevelsDictionaryClass entry{num.get<int32_t>(), item["word"].get<std::string>()};
        const std::string label = LevelLabel(i, entry);
        // The first use of a num goes unreported; each later one is named. The entry is kept, so
        // its word is checked too.
        if (!seen.insert(entry.num).second) {
            result.problems.push_back(label + ": num is used twice");
        }
        if (const std::string problem = LevelWordProblem(entry.word); !problem.empty()) {
            result.problems.push_back(label + ": the word " + problem);
        }
        // The two lists grow together. If item 1 of three is malformed, levels holds items 0 and 2
        // and index holds 0 and 2.
        result.levels.push_back(std::move(entry));
        result.index.push_back(i);
    }
    return result;
}

std::vector<std::string> DuplicateWordProblems(const LevelPackEntries& entries) {
    std::vector<std::string> problems;
    std::unordered_map<std::string, size_t> first;  // word -> position in entries.levels
    for (size_t i = 0; i < entries.levels.size(); ++i) {
        const auto& level = entries.levels[i];
        // emplace leaves an existing entry alone, so a third use of a word is also reported
        // against the first one.
        const auto [it, added] = first.emplace(level.word, i);
        if (!added) {
            problems.push_back(LevelLabel(entries.index[i], level) +
                               ": the word is used twice, first by " +
                               LevelLabel(entries.index[it->second], entries.levels[it->second]));
        }
    }
    return problems;
}

namespace {

// One spelling per file, so that "a/./b.svg" and "a/b.svg" count as the same picture.
std::filesystem::path SameFileKey(const std::filesystem::path& file) {
    // The error_code form does not throw on a file system error; the path is then only tidied as
    // text, without looking at the disk.
    std::error_code error;
    auto canonical = std::filesystem::weakly_canonical(file, error);
    return error ? file.lexically_normal() : canonical;
}

}  // namespace

std::vector<std::string> PictureProblems(const LevelPackEntries& entries,
                                         const Resources& resources) {
    std::vector<std::string> problems;
    for (size_t i = 0; i < entries.levels.size(); ++i) {
        const auto& level = entries.levels[i];
        const std::string label = LevelLabel(entries.index[i], level);
        // The map is made anew for each level, so a file shared by two levels is not reported,
        // only one used twice within a level.
        std::map<std::filesystem::path, std::string> files;  // file -> the first picture name
        for (int n = 1; n <= kLevelPictures; ++n) {
            const std::string name = LevelPictureName(level.word, n);
            const auto file = resources.SpriteFile(name);
            if (!file) {
                problems.push_back(label + ": picture \"" + name + "\" is not in the manifest");
                continue;
            }
            std::error_code error;
            // With an error code a failed lookup returns false instead of throwing, so it is
            // reported like a missing file.
            if (!std::filesystem::is_regular_file(*file, error)) {
                problems.push_back(label + ": picture \"" + name + "\" is the file " +
                                   file->string() + ", which does not exist");
                continue;
            }
            const auto [it, added] = files.emplace(SameFileKey(*file), name);
            if (!added) {
                problems.push_back(label + ": pictures \"" + it->second + "\" and \"" + name +
                                   "\" are the same file " + file->string());
            }
        }
    }
    return problems;
}

}  // namespace lumika
