#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/GameObject.h"

namespace lumika {

// All objects of the loaded scene. Names are unique, so components can find elements by name.
class Scene {
public:
    // Creates an object under parent (null: a root). Returns null when the name is taken.
    GameObject* Create(const std::string& name, GameObject* parent);
    // Takes the object and its subtree out of the scene: their names are free again and no
    // walk of the scene meets them. The caller keeps them alive as long as it needs.
    std::vector<std::unique_ptr<GameObject>> Remove(GameObject& object);

    GameObject* Find(std::string_view name) const;
    // Every object in hierarchy order (parents before children, siblings in order).
    std::vector<GameObject*> Objects() const;
    const std::vector<GameObject*>& Roots() const { return roots_; }

    template <class T>
    T* FindComponent() const {
        for (GameObject* o : Objects()) {
            if (T* c = o->template GetComponent<T>()) {
                return c;
            }
        }
        return nullptr;
    }
    // The first component whose registered type has this name.
    Component* FindComponentByType(std::string_view typeName) const;
    std::vector<Component*> AllComponents() const;

private:
    std::vector<std::unique_ptr<GameObject>> storage_;
    std::vector<GameObject*> roots_;
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };
    std::unordered_map<std::string, GameObject*, NameHash, std::equal_to<>> byName_;
};

// Finds the scene elements a component drives, remembering every one that is missing, so a
// broken scene is reported with all its gaps at once.
class SceneBinder {
public:
    explicit SceneBinder(const Scene& scene) : scene_(scene) {}

    void SetOwner(std::string componentName) { owner_ = std::move(componentName); }

    GameObject* Object(std::string_view name);
    Image* ImageOf(std::string_view name);
    Text* TextOf(std::string_view name);
    Animator* AnimatorOf(std::string_view name);
    Canvas* CanvasOf(std::string_view name);
    EventSystem* EventSystemOf(std::string_view name);
    ParticleAttractor* AttractorOf(std::string_view name);

    // The object itself, which must carry the part: ObjectWith("Pic1", &GameObject::image,
    // "image").
    template <class Part>
    GameObject* ObjectWith(std::string_view name, std::unique_ptr<Part> GameObject::*member,
                           std::string_view label) {
        GameObject* o = Object(name);
        if (o != nullptr && !(o->*member)) {
            Miss(name, label);
            return nullptr;
        }
        return o;
    }

    // A numbered series: prefix + 1 + suffix ... prefix + N + suffix.
    template <size_t N>
    std::array<GameObject*, N> Series(std::string_view prefix, std::string_view suffix = "") {
        return Numbered<N>(prefix, suffix, &SceneBinder::Object);
    }
    template <size_t N>
    std::array<Text*, N> TextSeries(std::string_view prefix, std::string_view suffix = "") {
        return Numbered<N>(prefix, suffix, &SceneBinder::TextOf);
    }

    template <class T>
    T* ComponentOf(std::string_view objectName, std::string_view typeName) {
        GameObject* o = Object(objectName);
        T* c = o != nullptr ? o->GetComponent<T>() : nullptr;
        if (o != nullptr && c == nullptr) {
            Miss(objectName, typeName);
        }
        return c;
    }
    // A component anywhere in the scene.
    template <class T>
    T* Find(std::string_view typeName) {
        T* c = scene_.FindComponent<T>();
        if (c == nullptr) {
            missing_.push_back(owner_ + ": no " + std::string(typeName) + " in the scene");
        }
        return c;
    }

    // A bad value of the owner's field (a name that is not a resource...): reported with the
    // scene's other problems. `field` is the name the field is set by, so the loader can tell
    // a value from the scene file from one given with --set.
    struct ValueProblem {
        std::string owner;
        std::string field;
        std::string what;
    };
    void Problem(std::string_view field, std::string_view what) {
        problems_.push_back({owner_, std::string(field), std::string(what)});
    }

    const std::vector<std::string>& Missing() const { return missing_; }
    const std::vector<ValueProblem>& Problems() const { return problems_; }

private:
    template <size_t N, class Element>
    std::array<Element*, N> Numbered(std::string_view prefix, std::string_view suffix,
                                     Element* (SceneBinder::*find)(std::string_view)) {
        std::array<Element*, N> out{};
        for (size_t i = 0; i < N; ++i) {
            out[i] = (this->*find)(SeriesName(prefix, i + 1, suffix));
        }
        return out;
    }
    static std::string SeriesName(std::string_view prefix, size_t number, std::string_view suffix);
    void Miss(std::string_view name, std::string_view part);

    const Scene& scene_;
    std::string owner_;
    std::vector<std::string> missing_;
    std::vector<ValueProblem> problems_;
};

}  // namespace lumika
