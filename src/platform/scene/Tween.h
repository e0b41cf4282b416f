#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/Geometry.h"

namespace lumika {

class GameObject;
class Scene;

// One small animation of the scene: what the game's animator flags look like on screen.
// It plays from the moment its trigger turns on: a flag of the object's animator, or
// "@active" for the moment the object appears.
struct Tween {
    enum class Kind { Shake, Fade, Scale, Move, Pulse, Spin, Bob };

    std::string trigger;
    Kind kind = Kind::Fade;
    float delay = 0;
    float duration = 0.3f;
    float from = 0;  // fade: alpha; scale: factor; move: fraction of the path
    float to = 1;
    Vec2 offset{0, 0};     // move: the path's start; bob: its far end (from the laid-out place)
    float amplitude = 24;  // shake: layout units; pulse: scale change
    float frequency = 6;   // shake, pulse and bob: cycles per second; spin: degrees per second
};

// How an object is drawn this frame on top of its layout.
struct TweenPose {
    Vec2 offset{0, 0};
    float scale = 1;
    float alpha = 1;
    float rotation = 0;  // degrees
};

// Follows the triggers of every tween in the scene and tells the renderer how to draw each
// object. It never changes the scene: animations are looks, the game's state stays in the keys.
class TweenPlayer {
public:
    // Records which triggers turned on; call once per frame with the frame time.
    void Observe(const Scene& scene, double now);
    TweenPose PoseOf(const GameObject& object, double now) const;

private:
    struct Trigger {
        bool on = false;
        double since = 0;
    };
    std::unordered_map<const GameObject*, std::unordered_map<std::string, Trigger>> triggers_;
};

}  // namespace lumika
