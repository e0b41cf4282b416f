/*
 * Cuts UTF-8 text into pieces of one to four bytes and classifies them. Splitting checks only the
 * lead byte and the continuation bytes; Decode later rejects overlong forms, surrogates and values
 * past U+10FFFF. Since malformed bytes are kept as pieces, joining the pieces gives back the exact
 * input.
 */
#include "platform/Utf8.h"

#include <cstdint>

namespace lumika {

namespace {
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    // A stray continuation byte or 0xF8 and above stands alone; Decode then turns it into -1.
    return 1;
}

// The code point of one piece SplitLetters made, or -1 for a malformed byte, an overlong
// form or a surrogate.
int32_t Decode(std::string_view piece) {
    const auto lead = static_cast<unsigned char>(piece[0]);
    if (piece.size() == 1) {
        return lead < 0x80 ? lead : -1;
    }
    // Both tables are indexed by piece length, so a piece must have one to four bytes.
    static constexpr unsigned char kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
    static constexpr int32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    int32_t code = lead & kLeadBits[piece.size()];
    for (size_t k = 1; k < piece.size(); ++k) {
        // Each continuation byte adds six bits: D0 9A gives 0x10, then 0x10 << 6 | 0x1A = 0x41A.
        code = (code << 6) | (static_cast<unsigned char>(piece[k]) & 0x3F);
    }
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    // C0 80 decodes to 0, below the two-byte minimum 0x80, so it is refused as overlong.
    return code < kSmallest[piece.size()] || code > 0x10FFFF || surrogate ? -1 : code;
}
}  // namespace

std::vector<std::string> SplitLetters(std::string_view text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        size_t len = SequenceLength(static_cast<unsigned char>(text[i]));
        // A sequence cut off by the end of the text falls back to single bytes, which also keeps
        // the loop below in bounds.
        if (i + len > text.size()) {
            len = 1;
        }
        for (size_t k = 1; k < len; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                len = 1;
                break;
            }
        }
        out.emplace_back(text.substr(i, len));
        i += len;
    }
    return out;
}

std::string JoinLetters(const std::vector<std::string>& letters) {
    std::string out;
    for (const auto& l : letters) {
        out += l;
    }
    return out;
}

size_t LetterCount(std::string_view text) {
    return SplitLetters(text).size();
}

bool IsWellFormedLetter(std::string_view letter) {
    return !letter.empty() && Decode(letter) >= 0;
}

bool IsWhiteSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

bool IsEmptyOrWhiteSpace(std::string_view text) {
    for (const std::string& piece : SplitLetters(text)) {
        const int32_t code = Decode(piece);
        if (code < 0 || !IsWhiteSpace(static_cast<char32_t>(code))) {
            return false;
        }
    }
    return true;
}

}  // namespace lumika
