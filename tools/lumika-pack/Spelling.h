#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/levels/LevelPackCheck.h"

class Hunspell;

namespace lumika {

// Debian's hunspell-ru dictionary, where the hunspell-ru package puts it.
inline const std::filesystem::path kRussianDictionary = "/usr/share/hunspell/ru_RU";

// Spelling by hunspell: every word is in the dictionary and is its own dictionary form, save
// the short allow lists in Spelling.cpp (loanwords the dictionary lacks, deliberate plurals).
class SpellingCheck {
public:
    // Reads BASE.aff and BASE.dic; a missing dictionary throws std::runtime_error.
    explicit SpellingCheck(const std::filesystem::path& base = kRussianDictionary);
    ~SpellingCheck();

    std::vector<std::string> Problems(const LevelPackEntries& entries) const;

    // What is wrong with one word in lower case ("цыпленок"), empty when nothing is.
    std::string WordProblem(const std::string& lowerWord) const;

private:
    std::string ToDictionary(const std::string& utf8) const;
    std::string FromDictionary(const std::string& text) const;

    std::unique_ptr<Hunspell> hunspell_;
    std::string encoding_;  // the dictionary's, from its .aff
};

// "ЁЖИК" -> "ёжик" and back: the Russian letters in the other case, all else as it is.
std::string RussianLowerCase(const std::string& word);
std::string RussianUpperCase(const std::string& word);

}  // namespace lumika
