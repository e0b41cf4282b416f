#pragma once

#include "platform/scene/Geometry.h"

namespace lumika {

class GameObject;
class Scene;

struct HitResult {
    GameObject* target = nullptr;  // the top-most raycast target under the point
    GameObject* button = nullptr;  // the nearest interactable button at or above it
};

// Finds what a tap at a point (layout units) lands on. Only the top-most raycast target counts,
// so an element drawn over a button blocks it.
HitResult HitTest(const Scene& scene, Vec2 point);

// Taps through the scene's input dispatcher: nothing happens while it is disabled. Runs the
// button's binding and returns the object whose binding ran, or null.
GameObject* DispatchTap(const Scene& scene, Vec2 point);

}  // namespace lumika
