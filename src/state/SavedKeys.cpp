/*
 * Gives the saved keys their typed reads and writes on top of Prefs, which here holds just strings
 * and ints: flags, tile states and slot colours are stored as words. The functions in keys:: make
 * the key for one number of a family. Such a key only views its name, whose text lives in a Family
 * built once and kept for the rest of the program.
 */
#include "state/SavedKeys.h"

#include <array>
#include <stdexcept>

#include "platform/Prefs.h"

namespace lumika {

std::string TextKey::Get(const Prefs& prefs) const {
    // An absent key reads as the key's own `missing` value; Exists tells that apart from a stored
    // one.
    return prefs.GetString(name, missing);
}
void TextKey::Set(Prefs& prefs, std::string_view value) const {
    prefs.SetString(name, value);
}
bool TextKey::Is(const Prefs& prefs, std::string_view value) const {
    return Get(prefs) == value;
}
bool TextKey::Exists(const Prefs& prefs) const {
    return prefs.HasKey(name);
}

int32_t IntKey::Get(const Prefs& prefs) const {
    return prefs.GetInt(name, missing);
}
void IntKey::Set(Prefs& prefs, int32_t value) const {
    prefs.SetInt(name, value);
}
bool IntKey::Exists(const Prefs& prefs) const {
    return prefs.HasKey(name);
}

std::string_view FlagText(bool value) {
    return value ? "true" : "false";
}
bool FlagKey::IsTrue(const Prefs& prefs) const {
    // Not the opposite of IsFalse: for a text that is neither word, both return false.
    return prefs.GetString(name, missing) == "true";
}
bool FlagKey::IsFalse(const Prefs& prefs) const {
    return prefs.GetString(name, missing) == "false";
}
void FlagKey::Set(Prefs& prefs, bool value) const {
    prefs.SetString(name, FlagText(value));
}
bool FlagKey::Exists(const Prefs& prefs) const {
    return prefs.HasKey(name);
}

std::string_view TileStateText(TileState state) {
    // Only Active gives "active"; other values fall to "inactive". These words are in players'
    // saves, so changing one makes old saves read differently.
    return state == TileState::Active ? "active" : "inactive";
}
std::string_view SlotColorText(SlotColor color) {
    return color == SlotColor::Green ? "green" : "white";
}

bool TileStateKey::IsActive(const Prefs& prefs) const {
    // Compares with the text Set writes; any other stored text is neither active nor inactive.
    return prefs.GetString(name) == TileStateText(TileState::Active);
}
bool TileStateKey::IsInactive(const Prefs& prefs) const {
    return prefs.GetString(name) == TileStateText(TileState::Inactive);
}
void TileStateKey::Set(Prefs& prefs, TileState state) const {
    prefs.SetString(name, TileStateText(state));
}
std::string TileStateKey::Get(const Prefs& prefs) const {
    return prefs.GetString(name);
}

bool SlotColorKey::IsGreen(const Prefs& prefs) const {
    return prefs.GetString(name) == SlotColorText(SlotColor::Green);
}
void SlotColorKey::Set(Prefs& prefs, SlotColor color) const {
    prefs.SetString(name, SlotColorText(color));
}

namespace keys {

namespace {

// The names of one numbered family, made once: keys hand out views into them.
template <size_t N>
class Family {
public:
    Family(std::string_view prefix, std::string_view suffix) {
        for (size_t i = 0; i < N; ++i) {
            // Numbers start at 1 and stand between the two parts: "Letter" and "Saved" give
            // "Letter1Saved" first.
            names_[i] = std::string(prefix) + std::to_string(i + 1) + std::string(suffix);
        }
    }
    std::string_view operator()(int number) const {
        if (number < 1 || static_cast<size_t>(number) > N) {
            // The family's first name identifies it in the message: "Letter1Saved: no key numbered
            // 0".
            throw std::out_of_range(names_[0] + ": no key numbered " + std::to_string(number));
        }
        return names_[static_cast<size_t>(number) - 1];
    }

private:
    // Must not change after construction, as keys already handed out view these strings.
    std::array<std::string, N> names_;
};

}  // namespace

TextKey OptionLetter(int n) {
    // Static because the returned key views its name; a plain local would leave that view
    // dangling.
    static const Family<kOptionSlots> names("Letter", "Saved");
    return {names(n)};
}
TileStateKey OptionState(int n) {
    // Shares its prefix with OptionLetter, so the suffix alone separates "Letter1SavedState" from
    // "Letter1Saved".
    static const Family<kOptionSlots> names("Letter", "SavedState");
    return {names(n)};
}
TextKey AnswerLetter(int k) {
    static const Family<kAnswerSlots> names("UserAnswerLetter", "Saved");
    return {names(k)};
}
SlotColorKey AnswerColor(int k) {
    static const Family<kAnswerSlots> names("UserAnswerLetter", "SavedColor");
    return {names(k)};
}
TextKey AnswerPosition(int k) {
    static const Family<kAnswerSlots> names("UserAnswerLetter", "SavedPosition");
    return {names(k)};
}
FlagKey RevealedLetter(int i) {
    // Here the number falls in the middle of the name: "Revealed1Letter".
    static const Family<kRevealedFlags> names("Revealed", "Letter");
    return {names(i)};
}

}  // namespace keys

}  // namespace lumika
