/*
 * Gives a feature unit its owner's engine services and timed calls. StartSequence and Invoke both
 * go through sequences(), so they share one runner, created on the engine's scheduler; the owner
 * must therefore have its engine before either is called.
 */
#include "platform/scene/FeatureUnit.h"

#include "platform/Engine.h"
#include "platform/scene/Component.h"

namespace lumika {

FeatureUnit::~FeatureUnit() = default;

Engine& FeatureUnit::engine() const {
    return owner_.engine();
}

Prefs& FeatureUnit::prefs() const {
    return owner_.engine().prefs();
}

SequenceRunner& FeatureUnit::sequences() {
    if (!sequences_) {
        sequences_ = std::make_unique<SequenceRunner>(owner_.engine().scheduler());
    }
    return *sequences_;
}

void FeatureUnit::StartSequence(Sequence sequence) {
    sequences().StartSequence(std::move(sequence));
}

void FeatureUnit::Invoke(std::function<void()> call, double seconds) {
    sequences().Invoke(std::move(call), seconds);
}

}  // namespace lumika
