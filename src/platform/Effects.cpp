/*
 * Hands each effect to the sinks first and only then moves it into the record, so they see it
 * intact.
 */
#include "platform/Effects.h"

namespace lumika {

void EffectRecorder::Record(Effect effect) {
    for (const auto& sink : sinks_) {
        sink(effect);
    }
    if (keepRecorded_) {
        recorded_.push_back(std::move(effect));
    }
}

std::vector<Effect> EffectRecorder::Drain() {
    std::vector<Effect> out;
    out.swap(recorded_);
    return out;
}

}  // namespace lumika
