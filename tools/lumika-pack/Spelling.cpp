/*
 * Checks level words against a Russian hunspell dictionary and changes the case of Russian words.
 * Problems lowers each word and hands it to WordProblem, which asks first whether the dictionary
 * knows the word and then whether the word is one of its own stems. Words in this code are UTF-8,
 * while the dictionary may use another encoding, so text crosses to hunspell through ToDictionary
 * and back through FromDictionary. The two case functions share SwapCase, which pairs letters by
 * their place in two alphabets.
 */
#include "Spelling.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <stdexcept>
#include <string_view>

#include <hunspell.hxx>

#include "game/levels/Alphabet.h"
#include "platform/Utf8.h"

namespace lumika {
namespace {

// Newer loanwords, everyday on a menu, that hunspell-ru 7.5 does not know yet.
constexpr std::array<std::string_view, 3> kLoanwords = {"бургер", "попкорн", "круассан"};

// Words a player knows only in the plural, or whose picture is a pair or a heap: hunspell's
// stem is the singular, and the level asks for the plural on purpose.
constexpr std::array<std::string_view, 13> kPlurals = {
    "блины",   "волосы",  "губы",     "кеды", "коньки", "лыжи", "носки",
    "объятия", "палочки", "пельмени", "суши", "туфли",  "часы"};

// Compares bytes exactly, so the word must be lower-case UTF-8 like the list entries.
template <size_t N>
bool Listed(const std::array<std::string_view, N>& list, const std::string& word) {
    return std::find(list.begin(), list.end(), word) != list.end();
}

// Must keep the same letter order as kRussianAlphabet: SwapCase finds a letter in one array and
// takes the one at the same index in the other.
constexpr std::array<std::string_view, 33> kLowerAlphabet = {
    "а", "б", "в", "г", "д", "е", "ё", "ж", "з", "и", "й", "к", "л", "м", "н", "о", "п",
    "р", "с", "т", "у", "ф", "х", "ц", "ч", "ш", "щ", "ъ", "ы", "ь", "э", "ю", "я"};

// Returns an empty string when the text cannot be converted, and throws only when the pair of
// encodings is unknown to iconv.
std::string Convert(const std::string& text, const std::string& from, const std::string& to) {
    iconv_t cd = iconv_open(to.c_str(), from.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        throw std::runtime_error("cannot convert " + from + " to " + to);
    }
    std::string in = text;
    // Room for growth, since a one-byte Cyrillic letter takes two bytes in UTF-8.
    std::string out(text.size() * 4 + 4, '\0');
    char* inPtr = in.data();
    size_t inLeft = in.size();
    char* outPtr = out.data();
    size_t outLeft = out.size();
    const size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (done == static_cast<size_t>(-1)) {
        return {};  // a letter the dictionary cannot spell: no word of it is known
    }
    // iconv lowers outLeft by what it wrote. "ёж" is 4 bytes of UTF-8, so the buffer is 20; in
    // KOI8-R it takes 2, outLeft ends at 18, and the string is cut to 2.
    out.resize(out.size() - outLeft);
    return out;
}

}  // namespace

namespace {

// Works on whole letters because a Cyrillic letter is two bytes in UTF-8. A letter not in `from`
// is copied, so a word already in the wanted case comes back the same.
std::string SwapCase(const std::string& word, const std::array<std::string_view, 33>& from,
                     const std::array<std::string_view, 33>& to) {
    std::string result;
    for (const auto& letter : SplitLetters(word)) {
        const auto it = std::find(from.begin(), from.end(), letter);
        result +=
            it == from.end() ? letter : std::string(to[static_cast<size_t>(it - from.begin())]);
    }
    return result;
}

}  // namespace

std::string RussianLowerCase(const std::string& word) {
    return SwapCase(word, kRussianAlphabet, kLowerAlphabet);
}

std::string RussianUpperCase(const std::string& word) {
    return SwapCase(word, kLowerAlphabet, kRussianAlphabet);
}

SpellingCheck::SpellingCheck(const std::filesystem::path& base) {
    const auto aff = base.string() + ".aff";
    const auto dic = base.string() + ".dic";
    // Checked before Hunspell is built, because its constructor does not report a missing file to
    // the caller.
    if (!std::filesystem::is_regular_file(aff) || !std::filesystem::is_regular_file(dic)) {
        throw std::runtime_error("the dictionary " + aff + " is missing (apt-get install " +
                                 "hunspell-ru)");
    }
    hunspell_ = std::make_unique<Hunspell>(aff.c_str(), dic.c_str());
    encoding_ = hunspell_->get_dict_encoding();
}

// Defined here, where Hunspell is a complete type; the header only declares it, and
// std::unique_ptr needs the full type to delete it.
SpellingCheck::~SpellingCheck() = default;

// Older hunspell-ru dictionaries are KOI8-R; words go to them in their own encoding.
std::string SpellingCheck::ToDictionary(const std::string& utf8) const {
    return encoding_ == "UTF-8" ? utf8 : Convert(utf8, "UTF-8", encoding_);
}

std::string SpellingCheck::FromDictionary(const std::string& text) const {
    return encoding_ == "UTF-8" ? text : Convert(text, encoding_, "UTF-8");
}

std::string SpellingCheck::WordProblem(const std::string& lowerWord) const {
    // Comes before the dictionary lookup, which would refuse these words.
    if (Listed(kLoanwords, lowerWord)) {
        return {};
    }
    const std::string word = ToDictionary(lowerWord);
    if (word.empty() || !hunspell_->spell(word)) {
        return "the word is not in the Russian dictionary";
    }
    std::vector<std::string> stems;
    for (const auto& stem : hunspell_->stem(word)) {
        // Stems arrive in the dictionary's encoding and must be UTF-8 to be compared with
        // lowerWord.
        stems.push_back(FromDictionary(stem));
    }
    // One matching stem is enough when a word has several. kPlurals is consulted only after
    // spell() has accepted the word, so a plural on that list still has to be in the dictionary.
    if (std::find(stems.begin(), stems.end(), lowerWord) != stems.end() ||
        Listed(kPlurals, lowerWord)) {
        return {};
    }
    std::string forms;
    for (const auto& stem : stems) {
        forms += (forms.empty() ? "\"" : ", \"") + stem + "\"";
    }
    return "the word is a form of " + forms + ", not its dictionary form";
}

std::vector<std::string> SpellingCheck::Problems(const LevelPackEntries& entries) const {
    std::vector<std::string> problems;
    for (size_t i = 0; i < entries.levels.size(); ++i) {
        const auto& level = entries.levels[i];
        if (!LevelWordProblem(level.word).empty()) {
            continue;  // already refused for its letters
        }
        // Both the allow lists and the comparison with stems expect lower case.
        if (const auto problem = WordProblem(RussianLowerCase(level.word)); !problem.empty()) {
            problems.push_back(LevelLabel(entries.index[i], level) + ": " + problem);
        }
    }
    return problems;
}

}  // namespace lumika
