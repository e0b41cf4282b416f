#pragma once

#include <array>
#include <string_view>

namespace lumika {

// The 33 upper-case letters of the Russian alphabet, in order: the game's letter pool.
inline constexpr std::array<std::string_view, 33> kRussianAlphabet = {
    "А", "Б", "В", "Г", "Д", "Е", "Ё", "Ж", "З", "И", "Й", "К", "Л", "М", "Н", "О", "П",
    "Р", "С", "Т", "У", "Ф", "Х", "Ц", "Ч", "Ш", "Щ", "Ъ", "Ы", "Ь", "Э", "Ю", "Я"};

inline bool IsAlphabetLetter(std::string_view letter) {
    for (auto l : kRussianAlphabet) {
        if (l == letter) {
            return true;
        }
    }
    return false;
}

}  // namespace lumika
