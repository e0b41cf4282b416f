/*
 * Maintains the parent and child links of scene objects, which must agree in both directions, and
 * owns the attached components.
 */
#include "platform/scene/GameObject.h"

#include "platform/scene/Component.h"

namespace lumika {

GameObject::GameObject(std::string name) : name_(std::move(name)), rectTransform_(*this) {}

// Defined here because destroying the components needs the full Component type, which the header
// only declares.
GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* o = this; o != nullptr; o = o->parent_) {
        if (!o->active_) {
            return false;
        }
    }
    return true;
}

void GameObject::RemoveChild(GameObject& child) {
    if (child.parent_ == this) {
        std::erase(children_, &child);
        child.parent_ = nullptr;
    }
}

// Does not unlink the child from an earlier parent; SetParent does that first, or the child would
// be listed twice.
void GameObject::AddChild(GameObject& child) {
    child.parent_ = this;
    children_.push_back(&child);
}

void GameObject::SetParent(GameObject& parent) {
    if (parent_ == nullptr || parent_ == &parent) {
        return;
    }
    // Walks up from the new parent; meeting this object means the move would close a loop.
    for (const GameObject* up = &parent; up != nullptr; up = up->parent_) {
        if (up == this) {
            return;  // under itself it would leave the hierarchy
        }
    }
    if (parent_ != nullptr) {
        std::erase(parent_->children_, this);
    }
    parent.AddChild(*this);
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component) {
    // Attached before it is stored, so a component in the list already knows its object.
    component->AttachTo(*this);
    components_.push_back(std::move(component));
    return *components_.back();
}

}  // namespace lumika
