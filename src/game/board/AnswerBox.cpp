#include "game/board/AnswerBox.h"

#include "platform/scene/GameObject.h"

namespace lumika {

namespace {
// Width of an answer box for words of 3 to 8 letters.
constexpr float kAnswerBoxWidths[] = {536, 692, 864, 1028, 1184, 1340};
constexpr float kAnswerBoxHeight = 256;
}  // namespace

void ShowAnswerSlots(const AnswerSlots& slots, GameObject& box, size_t length) {
    for (size_t k = 1; k <= slots.size(); ++k) {
        slots[k - 1]->SetActive(k <= length);
    }
    if (length >= 3 && length <= 8) {
        box.rectTransform().sizeDelta = {kAnswerBoxWidths[length - 3], kAnswerBoxHeight};
    }
}

}  // namespace lumika
