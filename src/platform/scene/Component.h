#pragma once

#include <functional>
#include <memory>

#include "platform/Sequence.h"

namespace lumika {

class Engine;
class GameObject;
class SceneBinder;
struct ComponentType;

// Base of every game component. The engine calls, in this order: Bind (at load, to find the
// scene elements by name), Awake (every component of the scene, before any Start), Start (the
// first frame the object is active), Update (every frame while active), and the application
// callbacks when they happen.
class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *gameObject_; }
    Engine& engine() const { return *engine_; }
    // The registered type this component was made from (its name, operations and fields).
    const ComponentType& Type() const { return *type_; }

    virtual void Bind(SceneBinder& /*binder*/) {}
    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

    // Timed sequences and delayed calls belong to the component and die with it.
    void StartSequence(Sequence sequence);
    void Invoke(std::function<void()> call, double seconds);
    void StopAllSequences();

private:
    friend class GameObject;
    friend class Engine;
    friend class SceneLoader;
    void AttachTo(GameObject& object) { gameObject_ = &object; }
    void AttachEngine(Engine& engine);

    GameObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;
    Engine* engine_ = nullptr;
    std::unique_ptr<SequenceRunner> sequences_;
    bool started_ = false;
};

}  // namespace lumika
