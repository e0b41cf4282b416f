/*
 * Turns a point into the object it lands on and runs the binding of the button found there. A tap
 * first needs an enabled dispatcher, the first active one in the scene; the hit test then walks
 * the draw order from the top down and climbs from the object hit through its parents.
 */
#include "platform/Input.h"

#include "platform/scene/DrawOrder.h"
#include "platform/scene/Scene.h"

namespace lumika {

namespace {

bool IsRaycastTarget(const GameObject& o) {
    return (o.image && o.image->enabled && o.image->raycastTarget) ||
           (o.text && o.text->enabled && o.text->raycastTarget);
}

const EventSystem* FindDispatcher(const Scene& scene) {
    for (GameObject* o : scene.Objects()) {
        if (o->eventSystem && o->ActiveInHierarchy()) {
            return o->eventSystem.get();
        }
    }
    return nullptr;
}

}  // namespace

HitResult HitTest(const Scene& scene, Vec2 point) {
    const auto order = DrawOrder(scene);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* o = *it;
        if (!IsRaycastTarget(*o) || !o->rectTransform().WorldRect().Contains(point)) {
            continue;
        }
        HitResult hit{o, nullptr};
        // A label inside a button takes the hit for it. The nearest button ends the climb even
        // when it is not interactable, so a tap on it does not reach a button further up.
        for (GameObject* up = o; up != nullptr; up = up->Parent()) {
            if (up->button) {
                if (up->button->interactable) {
                    hit.button = up;
                }
                break;
            }
        }
        return hit;
    }
    return {};
}

GameObject* DispatchTap(const Scene& scene, Vec2 point) {
    const EventSystem* dispatcher = FindDispatcher(scene);
    if (dispatcher == nullptr || !dispatcher->enabled) {
        return nullptr;
    }
    const HitResult hit = HitTest(scene, point);
    if (hit.button == nullptr || !hit.button->button->onClick) {
        return nullptr;
    }
    hit.button->button->onClick();
    return hit.button;
}

}  // namespace lumika
