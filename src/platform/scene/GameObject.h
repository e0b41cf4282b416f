#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/RectTransform.h"
#include "platform/scene/UiParts.h"

namespace lumika {

class Component;

// A scene object: a name, an active flag, a place in the hierarchy, a rect transform,
// optional UI parts and the game components attached to it.
class GameObject {
public:
    explicit GameObject(std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return name_; }

    bool ActiveSelf() const { return active_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active) { active_ = active; }

    GameObject* Parent() const { return parent_; }
    const std::vector<GameObject*>& Children() const { return children_; }
    void AddChild(GameObject& child);
    // Moves the object under another parent, as its last child; its rect transform is kept.
    // A root stays a root (the scene keeps its roots), and nothing moves under itself.
    void SetParent(GameObject& parent);
    // Unlinks a child (the scene's removal of an object); it keeps its own subtree.
    void RemoveChild(GameObject& child);

    RectTransform& rectTransform() { return rectTransform_; }
    const RectTransform& rectTransform() const { return rectTransform_; }

    // Optional parts; null when the object has none.
    std::unique_ptr<Image> image;
    std::unique_ptr<Text> text;
    std::unique_ptr<Animator> animator;
    std::unique_ptr<Button> button;
    std::unique_ptr<Canvas> canvas;
    std::unique_ptr<GridLayoutGroup> grid;
    std::unique_ptr<HorizontalLayoutGroup> horizontalLayout;
    std::unique_ptr<VerticalLayoutGroup> verticalLayout;
    std::unique_ptr<ScaleToFit> fit;
    std::unique_ptr<EventSystem> eventSystem;
    std::unique_ptr<AudioSource> audioSource;
    std::unique_ptr<ParticleEffect> particleEffect;
    std::unique_ptr<ParticleAttractor> particleAttractor;
    std::unique_ptr<Camera> camera;

    Component& AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get())) {
                return typed;
            }
        }
        return nullptr;
    }

private:
    std::string name_;
    bool active_ = true;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    RectTransform rectTransform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace lumika
