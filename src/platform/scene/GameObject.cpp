#include "platform/scene/GameObject.h"

#include "platform/scene/Component.h"

namespace lumika {

GameObject::GameObject(std::string name) : name_(std::move(name)), rectTransform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
        if (!o->active_) {
            return false;
        }
    }
    return true;
}

void GameObject::AddChild(GameObject& child) {
    child.parent_ = this;
    children_.push_back(&child);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    component->AttachTo(*this);
    components_.push_back(std::move(component));
    return *components_.back();
}

}  // namespace lumika
