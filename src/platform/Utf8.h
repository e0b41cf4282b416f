#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumika {

// Splits UTF-8 text into its code points, each as its own small string ("КОТ" -> К, О, Т).
// A malformed byte becomes a one-byte piece of its own, so nothing is lost.
std::vector<std::string> SplitLetters(std::string_view text);
std::string JoinLetters(const std::vector<std::string>& letters);
size_t LetterCount(std::string_view text);

// Whether one piece of SplitLetters is a well-formed letter: no malformed byte, overlong
// form, surrogate or code point past U+10FFFF.
bool IsWellFormedLetter(std::string_view letter);

// Whether a code point has the Unicode White_Space property (tabs to carriage return, space,
// next line, no-break space, the typographic spaces, line and paragraph separators…).
bool IsWhiteSpace(char32_t codePoint);
// True for an empty text or one of Unicode white space only. A malformed byte is no white space.
bool IsEmptyOrWhiteSpace(std::string_view text);

}  // namespace lumika
