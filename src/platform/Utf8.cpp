#include "platform/Utf8.h"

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
    return 1;
}
}  // namespace

std::vector<std::string> SplitLetters(std::string_view text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        size_t len = SequenceLength(static_cast<unsigned char>(text[i]));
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

}  // namespace lumika
