/*
 * Joins the saved slots in order; an empty slot leaves no gap, so "C", "", "T" gives "CT".
 */
#include "state/Answer.h"

#include "state/SavedKeys.h"

namespace lumika {

std::string JoinedAnswer(const Prefs& prefs) {
    std::string answer;
    for (int k = 1; k <= keys::kAnswerSlots; ++k) {
        answer += keys::AnswerLetter(k).Get(prefs);
    }
    return answer;
}

}  // namespace lumika
