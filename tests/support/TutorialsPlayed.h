#pragma once

// A player who has played every tutorial, for tests about something else: no overlay covers
// the board on level 1 or at the first wrong letter, and no tutorial report joins theirs. The
// flags go in after the migration (which writes them) and before the first frame deals the
// level; tests of the tutorials themselves, and those that walk a new player, keep them.
#include <array>
#include <string>
#include <vector>

#include "platform/Prefs.h"

namespace lumika::testing {

inline constexpr std::array<const char*, 4> kTutorialFlags = {
    "IsTutorInputCompleted", "IsTutorRevealCompleted", "IsTutorRemoveBoosterCompleted",
    "IsTutorRemoveLetterCompleted"};

inline void MarkTutorialsPlayed(Prefs& prefs) {
    for (const char* flag : kTutorialFlags) {
        prefs.SetString(flag, "true");
    }
}

// The same as driver commands, for a lumika-sim or lumika run: before its first frame.
inline std::vector<std::string> TutorialsPlayedCommands() {
    std::vector<std::string> commands;
    for (const char* flag : kTutorialFlags) {
        commands.push_back(std::string("prefs set ") + flag + " text true");
    }
    return commands;
}

}  // namespace lumika::testing
