/*
 * Owns the scene's objects and finds them by name or by walking the hierarchy. storage_ holds
 * ownership, while roots_ and byName_ hold plain pointers into it, so Create and Remove must keep
 * all three in step. SceneBinder sits on top: its lookups return null for a gap and note it, which
 * lets a component ask for all its elements before anyone reads the list of what is missing.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace lumika {

namespace {
void Collect(GameObject* object, std::vector<GameObject*>& out) {
    out.push_back(object);
    for (GameObject* child : object->Children()) {
        Collect(child, out);
    }
}
}  // namespace

GameObject* Scene::Create(const std::string& name, GameObject* parent) {
    // The name is tested before anything is stored, so a refused call leaves the scene unchanged.
    if (byName_.contains(name)) {
        return nullptr;
    }
    storage_.push_back(std::make_unique<GameObject>(name));
    GameObject* object = storage_.back().get();
    byName_.emplace(name, object);
    if (parent != nullptr) {
        parent->AddChild(*object);
    } else {
        roots_.push_back(object);
    }
    return object;
}

// The object is detached first, then its subtree is collected through the child links, which stay
// intact. The result lists parents before children, and dropping it destroys the objects, so
// pointers to them must be gone by then.
std::vector<std::unique_ptr<GameObject>> Scene::Remove(GameObject& object) {
    std::vector<std::unique_ptr<GameObject>> removed;
    if (GameObject* parent = object.Parent()) {
        parent->RemoveChild(object);
    } else {
        std::erase(roots_, &object);
    }
    std::vector<GameObject*> subtree;
    Collect(&object, subtree);
    for (GameObject* gone : subtree) {
        byName_.erase(gone->Name());
        const auto it = std::find_if(storage_.begin(), storage_.end(),
                                     [gone](const auto& kept) { return kept.get() == gone; });
        if (it != storage_.end()) {
            removed.push_back(std::move(*it));
            storage_.erase(it);
        }
    }
    return removed;
}

GameObject* Scene::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

// Walks from the roots rather than over storage_, whose order is that of creation.
std::vector<GameObject*> Scene::Objects() const {
    std::vector<GameObject*> out;
    out.reserve(storage_.size());
    for (GameObject* root : roots_) {
        Collect(root, out);
    }
    return out;
}

// With several matches, the one met first in hierarchy order wins, so a parent's component comes
// before a child's.
Component* Scene::FindComponentByType(std::string_view typeName) const {
    for (Component* c : AllComponents()) {
        if (c->Type().name == typeName) {
            return c;
        }
    }
    return nullptr;
}

std::vector<Component*> Scene::AllComponents() const {
    std::vector<Component*> out;
    for (GameObject* o : Objects()) {
        for (const auto& c : o->Components()) {
            out.push_back(c.get());
        }
    }
    return out;
}

std::string SceneBinder::SeriesName(std::string_view prefix, size_t number,
                                    std::string_view suffix) {
    return std::string(prefix) + std::to_string(number) + std::string(suffix);
}

// Several parts of one component may drive the same element; a gap is named once.
void SceneBinder::Miss(std::string_view name, std::string_view part) {
    std::string item = owner_ + ": " + std::string(name);
    if (!part.empty()) {
        item += " (" + std::string(part) + ")";
    }
    if (std::find(missing_.begin(), missing_.end(), item) == missing_.end()) {
        missing_.push_back(std::move(item));
    }
}

GameObject* SceneBinder::Object(std::string_view name) {
    GameObject* o = scene_.Find(name);
    if (o == nullptr) {
        Miss(name, "");
    }
    return o;
}

namespace {
// Null passes straight through, because ObjectWith has already noted the missing object or part by
// the time this is called.
template <class Part>
Part* PartOf(GameObject* o, std::unique_ptr<Part> GameObject::*member) {
    return o != nullptr ? (o->*member).get() : nullptr;
}
}  // namespace

Image* SceneBinder::ImageOf(std::string_view name) {
    return PartOf(ObjectWith(name, &GameObject::image, "image"), &GameObject::image);
}
Text* SceneBinder::TextOf(std::string_view name) {
    return PartOf(ObjectWith(name, &GameObject::text, "text"), &GameObject::text);
}
Animator* SceneBinder::AnimatorOf(std::string_view name) {
    return PartOf(ObjectWith(name, &GameObject::animator, "animator"), &GameObject::animator);
}
Canvas* SceneBinder::CanvasOf(std::string_view name) {
    return PartOf(ObjectWith(name, &GameObject::canvas, "canvas"), &GameObject::canvas);
}
ParticleAttractor* SceneBinder::AttractorOf(std::string_view name) {
    return PartOf(ObjectWith(name, &GameObject::particleAttractor, "particle attractor"),
                  &GameObject::particleAttractor);
}

EventSystem* SceneBinder::EventSystemOf(std::string_view name) {
    return PartOf(ObjectWith(name, &GameObject::eventSystem, "event system"),
                  &GameObject::eventSystem);
}

}  // namespace lumika
