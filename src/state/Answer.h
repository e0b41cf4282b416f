#pragma once

#include <string>

namespace lumika {

class Prefs;

// The answer as the slots hold it: their letters joined, left to right. "UserFullAnswer" keeps
// a copy of it, written whenever the answer is drawn, for those that read the store (the
// analytics, the tutorial's copy of the board, a save moved elsewhere).
std::string JoinedAnswer(const Prefs& prefs);

}  // namespace lumika
