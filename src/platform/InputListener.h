#pragma once

#include <string_view>

#include "platform/scene/Geometry.h"

namespace lumika {

class Prefs;

// The app's life-cycle calls from its host.
enum class Lifecycle { Pause, Focus, Quit };

// Sees what reaches the engine from outside, in the order it comes: the store as the run
// found it, every tap and life-cycle call, the start of every frame and every commit. A
// recording of a run listens here, so no host can feed the game an input it does not see.
class InputListener {
public:
    virtual ~InputListener() = default;
    // The store as opened, before any component has read it.
    virtual void StoreOpened(Prefs& /*prefs*/) {}
    // Before the frame's clocks move, and after all of the frame has run.
    virtual void FrameStarting() {}
    virtual void FrameEnded() {}
    // `key`: the key that made the tap, empty for a finger's or a mouse's.
    virtual void Tapped(Vec2 /*point*/, std::string_view /*key*/) {}
    // `value`: paused or not, focused or not; true for Quit.
    virtual void LifecycleCalled(Lifecycle /*call*/, bool /*value*/) {}
    // After a commit that wrote something, when memory and file hold the same content.
    virtual void Committed() {}
    // An imported save is about to take the store's place; the run ends with it.
    virtual void StoreReplacing() {}
};

}  // namespace lumika
