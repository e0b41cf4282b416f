/*
 * Finds level words spelt with Е where a word list has Ё. Load reads the list line by line into
 * Add, which expands each entry into full words and files those with ё under their spelling
 * without it. Problems then looks up each level's lowered word through YoFormOf, and a hit means
 * the word should carry Ё.
 */
#include "YoWords.h"

#include <fstream>
#include <stdexcept>

#include "Spelling.h"
#include "game/levels/Alphabet.h"
#include "platform/Utf8.h"

namespace lumika {
namespace {

constexpr std::string_view kYo = "ё";
constexpr std::string_view kYe = "е";

std::string WithoutYo(std::string word) {
    // Both letters are two bytes, so the length stays the same and the next search can start at
    // the letter just written.
    for (size_t at = word.find(kYo); at != std::string::npos; at = word.find(kYo, at)) {
        word.replace(at, kYo.size(), kYe);
    }
    return word;
}

}  // namespace

YoWords YoWords::Load(const std::filesystem::path& list) {
    std::ifstream in(list);
    if (!in) {
        throw std::runtime_error("the ё list " + list.string() +
                                 " is missing (run `make assets` at the project root)");
    }
    YoWords words;
    std::string line;
    while (std::getline(in, line)) {
        words.Add(line);
    }
    return words;
}

void YoWords::Add(const std::string& entry) {
    if (entry.empty() || IsAlphabetLetter(SplitLetters(entry).front())) {
        return;  // empty, or a name
    }
    // An entry is a plain word or a stem with endings in brackets: "ёж(|а|у)" stands for "ёж",
    // "ёжа" and "ёжу". Without a bracket, `open` is npos and substr takes the whole entry.
    const auto open = entry.find('(');
    const std::string stem = entry.substr(0, open);
    std::vector<std::string> endings;
    if (open == std::string::npos) {
        endings.push_back("");
    } else {
        const auto close = entry.find(')', open);
        const std::string group = entry.substr(
            open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        size_t from = 0;
        // The last ending has no bar after it, so the loop leaves from inside, after storing it.
        // An empty ending is kept, as it stands for the bare stem.
        for (size_t bar = group.find('|');; bar = group.find('|', from)) {
            endings.push_back(group.substr(from, bar == std::string::npos ? bar : bar - from));
            if (bar == std::string::npos) {
                break;
            }
            from = bar + 1;
        }
    }
    for (const auto& ending : endings) {
        const std::string word = stem + ending;
        // The ё may sit in the ending, so each full word is tested: "пен(ёк|ька)" stores only
        // "пенёк", under "пенек".
        if (word.find(kYo) != std::string::npos) {
            // emplace keeps the first word when two share a plain spelling.
            byPlainSpelling_.emplace(WithoutYo(word), word);
        }
    }
}

// Expects lower case. Keys never contain ё, so "елка" can find "ёлка", while "ёлка" itself finds
// nothing and counts as correct.
std::string YoWords::YoFormOf(const std::string& lowerWord) const {
    const auto it = byPlainSpelling_.find(lowerWord);
    return it == byPlainSpelling_.end() ? std::string{} : it->second;
}

std::vector<std::string> YoWords::Problems(const LevelPackEntries& entries) const {
    std::vector<std::string> problems;
    for (size_t i = 0; i < entries.levels.size(); ++i) {
        const auto& level = entries.levels[i];
        if (const auto yo = YoFormOf(RussianLowerCase(level.word)); !yo.empty()) {
            problems.push_back(LevelLabel(entries.index[i], level) + ": the word is written \"" +
                               RussianUpperCase(yo) + "\", with Ё");
        }
    }
    return problems;
}

}  // namespace lumika
