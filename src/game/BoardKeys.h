#pragma once

#include <string>

namespace lumika {

class Prefs;

// Names of the board's Prefs keys; numbers are decimal without leading zeros ("Letter10Saved").
inline std::string OptionLetterKey(int n) {
    return "Letter" + std::to_string(n) + "Saved";
}
inline std::string OptionStateKey(int n) {
    return "Letter" + std::to_string(n) + "SavedState";
}
inline std::string AnswerLetterKey(int k) {
    return "UserAnswerLetter" + std::to_string(k) + "Saved";
}
inline std::string AnswerColorKey(int k) {
    return AnswerLetterKey(k) + "Color";
}
inline std::string AnswerPositionKey(int k) {
    return AnswerLetterKey(k) + "Position";
}

// Every option tile back on offer, every answer slot free and white. The joined answer, the
// dealt letters and the slots' origins stay: the level is dealt right after, which writes them.
void ResetOptionsAndAnswerSlots(Prefs& prefs);

}  // namespace lumika
