/*
 * Puts the saved board marks back to their starting values, first for the option tiles and then
 * for the answer slots, both numbered from 1.
 */
#include "game/BoardKeys.h"

#include "game/LevelVariables.h"
#include "platform/Prefs.h"

namespace lumika {

void ResetOptionsAndAnswerSlots(Prefs& prefs) {
    for (int n = 1; n <= LevelVariables::kOptionSlots; ++n) {
        prefs.SetString(OptionStateKey(n), "active");
    }
    for (int k = 1; k <= LevelVariables::kAnswerSlots; ++k) {
        prefs.SetString(AnswerLetterKey(k), "");
        prefs.SetString(AnswerColorKey(k), "white");
    }
}

}  // namespace lumika
