#pragma once

#include <cmath>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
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
    // Throws nlohmann::json::exception for a value of another kind, std::out_of_range for a
    // number the field cannot hold.
    std::function<void(Component&, const nlohmann::json&)> set;
};

// A scene or --set value as a field of type F. The library's own conversion casts a number
// that does not fit (4294967297 into an int becomes 1, 1e300 is undefined behaviour), so
// numbers are checked against the field's range first, inside lists too.
template <class F>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

template <class F>
F FieldValue(const nlohmann::json& value) {
    if constexpr (std::is_integral_v<F> && !std::is_same_v<F, bool>) {
        using Limits = std::numeric_limits<F>;
        bool fits = true;  // another kind than a number: the library's own error
        if (value.is_number_unsigned()) {
            fits = value.get<uint64_t>() <= static_cast<uint64_t>(Limits::max());
        } else if (value.is_number_integer()) {
            fits = std::in_range<F>(value.get<int64_t>());
        } else if (value.is_number_float()) {
            const double number = value.get<double>();  // 5.0 is a whole number, 2.5 is not
            fits = number == std::trunc(number) && number >= static_cast<double>(Limits::min()) &&
                   number <= static_cast<double>(Limits::max());
        }
        if (!fits) {
            throw std::out_of_range(value.dump() + " is not a whole number from " +
                                    std::to_string(Limits::min()) + " to " +
                                    std::to_string(Limits::max()));
        }
        return value.get<F>();
    } else if constexpr (std::is_floating_point_v<F>) {
        if (value.is_number() && !(std::abs(value.get<double>()) <=
                                   static_cast<double>(std::numeric_limits<F>::max()))) {
            throw std::out_of_range(value.dump() + " is beyond the range of the field");
        }
        return value.get<F>();
    } else if constexpr (IsVector<F>::value) {
        if (!value.is_array()) {
            return value.get<F>();  // the library's own error
        }
        F out;
        for (const auto& item : value) {
            out.push_back(FieldValue<typename F::value_type>(item));
        }
        return out;
    } else {
        return value.get<F>();
    }
}

struct ComponentType {
    std::string name;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<OperationBinding> operations;
    std::vector<FieldBinding> fields;

    const OperationBinding* FindOperation(std::string_view op) const;
    const FieldBinding* FindField(std::string_view field) const;
};

// The slice of a component's table that one of its feature units adds: its operations and
// fields, reached through the owner. A unit lists them in its static Describe(UnitTable&).
template <class Unit>
class UnitTable {
public:
    using UnitOf = std::function<Unit&(Component&)>;

    UnitTable(ComponentType& type, UnitOf unitOf) : type_(type), unitOf_(std::move(unitOf)) {}

    UnitTable& Operation(std::string name, void (Unit::*method)()) {
        type_.operations.push_back(
            {std::move(name), false,
             [of = unitOf_, method](Component& c, int) { (of(c).*method)(); }});
        return *this;
    }

    UnitTable& Operation(std::string name, void (Unit::*method)(int)) {
        type_.operations.push_back(
            {std::move(name), true,
             [of = unitOf_, method](Component& c, int arg) { (of(c).*method)(arg); }});
        return *this;
    }

    template <class F>
    UnitTable& Field(std::string name, F Unit::*member) {
        type_.fields.push_back({std::move(name),
                                [of = unitOf_, member](const Component& c) {
                                    return nlohmann::json(of(const_cast<Component&>(c)).*member);
                                },
                                [of = unitOf_, member](Component& c, const nlohmann::json& v) {
                                    of(c).*member = FieldValue<F>(v);
                                }});
        return *this;
    }

    template <class Getter>
    UnitTable& ReadOnlyField(std::string name, Getter getter) {
        type_.fields.push_back({std::move(name),
                                [of = unitOf_, getter](const Component& c) {
                                    const Unit& unit = of(const_cast<Component&>(c));
                                    return nlohmann::json(getter(unit));
                                },
                                nullptr});
        return *this;
    }

private:
    ComponentType& type_;
    UnitOf unitOf_;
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
                                    static_cast<T&>(c).*member = FieldValue<F>(v);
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

    // An operation that is no member function of the component (one that starts a sequence).
    template <class F>
    requires std::is_invocable_v<F, T&> ComponentTypeBuilder& Operation(std::string name, F call) {
        type_.operations.push_back(
            {std::move(name), false, [call](Component& c, int) { call(static_cast<T&>(c)); }});
        return *this;
    }

    // Adds the operations and fields of a feature unit the component owns as `member`.
    template <class U>
    ComponentTypeBuilder& AddUnit(U T::*member) {
        UnitTable<U> table(type_,
                           [member](Component& c) -> U& { return static_cast<T&>(c).*member; });
        U::Describe(table);
        return *this;
    }

    ComponentType Build() { return std::move(type_); }

private:
    ComponentType type_;
};

class Scene;

// A "Type.member" name: how scene bindings, the driver and the analytics catalogue name what
// they reach ("LevelVariables.Word", "LevelVariables.OptionLetterClick(4)").
struct MemberName {
    std::string type;
    std::string member;
    std::optional<int> argument;

    // nullopt when the text is no such name; "(INT)" after the member only when allowed.
    static std::optional<MemberName> Parse(std::string_view text, bool allowArgument = false);
};

// What a name reaches in a loaded scene: the first component of the type and its operation
// or field. When it reaches nothing, `miss` says where it stopped and `error` says why.
enum class MemberMiss { None, BadName, NoComponent, NoMember };
struct OperationRef {
    Component* component = nullptr;
    const OperationBinding* operation = nullptr;
    std::optional<int> argument;
    MemberMiss miss = MemberMiss::None;
    std::string error;
    explicit operator bool() const { return operation != nullptr; }
};
struct FieldRef {
    Component* component = nullptr;
    const FieldBinding* field = nullptr;
    MemberMiss miss = MemberMiss::None;
    std::string error;
    explicit operator bool() const { return field != nullptr; }
};
OperationRef ResolveOperation(const Scene& scene, std::string_view text, bool allowArgument);
FieldRef ResolveField(const Scene& scene, std::string_view text);

class ComponentRegistry {
public:
    // Throws std::logic_error when the type's name is taken or two of its operations or
    // fields share a name (two units offering the same one).
    void Register(ComponentType type);
    const ComponentType* Find(std::string_view name) const;

private:
    std::deque<ComponentType> types_;  // stable addresses: components point at their type
};

}  // namespace lumika
