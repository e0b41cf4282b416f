#pragma once

#include <functional>
#include <memory>

#include "platform/Sequence.h"

namespace lumika {

class Component;
class Engine;
class Prefs;

// One feature of a component, as a class of its own: it binds the scene elements it drives,
// adds its operations and fields to its owner's table (a static Describe(UnitTable<Unit>&))
// and owns its timed sequences, which die with it. The owner constructs its units, hands each
// the others it needs, and calls into them from its lifecycle.
class FeatureUnit {
public:
    explicit FeatureUnit(Component& owner) : owner_(owner) {}
    FeatureUnit(const FeatureUnit&) = delete;
    FeatureUnit& operator=(const FeatureUnit&) = delete;

protected:
    ~FeatureUnit();

    Engine& engine() const;
    Prefs& prefs() const;

    void StartSequence(Sequence sequence);
    void Invoke(std::function<void()> call, double seconds);

private:
    SequenceRunner& sequences();

    Component& owner_;
    // Made on first use: the owner meets the engine only after it is constructed.
    std::unique_ptr<SequenceRunner> sequences_;
};

}  // namespace lumika
