#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/Component.h"

namespace lumika {

// What the outside may reach of a component type by name: the operations that buttons, the
// driver's `call` and animation events invoke, and the fields that scene values, `field` and
// `--set` read and write. Each component lists these once, in its Describe().
struct OperationBinding {
    std::string name;
    bool takesInt = false;
    std::function<void(Component&, int)> call;
};

struct FieldBinding {
    std::string name;
    std::function<nlohmann::json(const Component&)> get;
    std::function<void(Component&, const nlohmann::json&)> set;  // throws nlohmann::json::exception
};

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<OperationBinding> operations;
    std::vector<FieldBinding> fields;

    const OperationBinding* FindOperation(std::string_view op) const;
    const FieldBinding* FindField(std::string_view field) const;
};

// Builds a ComponentType from member pointers, so a component's table reads as a list.
template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(std::string name) {
        type_.name = std::move(name);
        type_.create = [] { return std::make_unique<T>(); };
    }

    ComponentTypeBuilder& Operation(std::string name, void (T::*method)()) {
        type_.operations.push_back({std::move(name), false, [method](Component& c, int) {
                                        (static_cast<T&>(c).*method)();
                                    }});
        return *this;
    }

    ComponentTypeBuilder& Operation(std::string name, void (T::*method)(int)) {
        type_.operations.push_back({std::move(name), true, [method](Component& c, int arg) {
                                        (static_cast<T&>(c).*method)(arg);
                                    }});
        return *this;
    }

    template <class F>
    ComponentTypeBuilder& Field(std::string name, F T::*member) {
        type_.fields.push_back({std::move(name),
                                [member](const Component& c) {
                                    return nlohmann::json(static_cast<const T&>(c).*member);
                                },
                                [member](Component& c, const nlohmann::json& v) {
                                    static_cast<T&>(c).*member = v.template get<F>();
                                }});
        return *this;
    }

    // A field that is shown but not set from outside (references, derived state).
    template <class Getter>
    ComponentTypeBuilder& ReadOnlyField(std::string name, Getter getter) {
        type_.fields.push_back({std::move(name),
                                [getter](const Component& c) {
                                    return nlohmann::json(getter(static_cast<const T&>(c)));
                                },
                                nullptr});
        return *this;
    }

    ComponentType Build() { return std::move(type_); }

private:
    ComponentType type_;
};

class ComponentRegistry {
public:
    void Register(ComponentType type);
    const ComponentType* Find(std::string_view name) const;

private:
    std::deque<ComponentType> types_;  // stable addresses: components point at their type
};

}  // namespace lumika
