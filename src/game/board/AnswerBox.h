#pragma once

#include <array>
#include <cstddef>

#include "state/SavedKeys.h"

namespace lumika {

class GameObject;

using AnswerSlots = std::array<GameObject*, keys::kAnswerSlots>;

// Shows the first `length` slots and hides the rest; for a word of 3 to 8 letters it also
// sizes the box to fit them. The board, the win screen and the tutorial overlay have a box each.
void ShowAnswerSlots(const AnswerSlots& slots, GameObject& box, size_t length);

}  // namespace lumika
