/*
 * Forwards a component's timed work to its own SequenceRunner.
 */
#include "platform/scene/Component.h"

#include "platform/Engine.h"

namespace lumika {

Component::~Component() = default;

void Component::AttachEngine(Engine& engine) {
    engine_ = &engine;
    // Until this runs sequences_ is null, and the three methods below dereference it unchecked, so
    // attach first.
    sequences_ = std::make_unique<SequenceRunner>(engine.scheduler());
}

void Component::StartSequence(Sequence sequence) {
    sequences_->StartSequence(std::move(sequence));
}

void Component::Invoke(std::function<void()> call, double seconds) {
    sequences_->Invoke(std::move(call), seconds);
}

void Component::StopAllSequences() {
    sequences_->StopAll();
}

}  // namespace lumika
