/*
 * Looks up component types by name and turns "Type.member" text into the component and binding it
 * reaches. ResolveOperation and ResolveField share the Resolve template, which parses the text,
 * asks the scene for a component of that type and searches the member in that component's own type
 * table. A step that fails records its MemberMiss with a message and ends the lookup, so a bad
 * name comes back as a value, while Register throws on a clash.
 */
#include "platform/scene/ComponentRegistry.h"

#include <charconv>
#include <set>
#include <stdexcept>

#include "platform/scene/Scene.h"

namespace lumika {

// The result points into `operations`, so it holds only as long as that list is not changed.
const OperationBinding* ComponentType::FindOperation(std::string_view op) const {
    for (const auto& o : operations) {
        if (o.name == op) {
            return &o;
        }
    }
    return nullptr;
}

const FieldBinding* ComponentType::FindField(std::string_view field) const {
    for (const auto& f : fields) {
        if (f.name == field) {
            return &f;
        }
    }
    return nullptr;
}

void ComponentRegistry::Register(ComponentType type) {
    if (Find(type.name) != nullptr) {
        throw std::logic_error("component type " + type.name + " is registered twice");
    }
    // The set holds views of strings that `type` owns, so the checks have to run before `type` is
    // moved from.
    std::set<std::string_view> names;
    for (const auto& o : type.operations) {
        if (!names.insert(o.name).second) {
            throw std::logic_error(type.name + " has two operations " + o.name);
        }
    }
    // Cleared between the two passes, so an operation and a field may share a name.
    names.clear();
    for (const auto& f : type.fields) {
        if (!names.insert(f.name).second) {
            throw std::logic_error(type.name + " has two fields " + f.name);
        }
    }
    // Added only after every check has passed: a throw leaves the registry as it was.
    types_.push_back(std::move(type));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    for (const auto& t : types_) {
        if (t.name == name) {
            return &t;
        }
    }
    return nullptr;
}

std::optional<MemberName> MemberName::Parse(std::string_view text, bool allowArgument) {
    const auto dot = text.find('.');
    // The first dot splits the text, so "A.b.c" gives type "A" and member "b.c"; an empty side is
    // refused.
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == text.size()) {
        return std::nullopt;
    }
    MemberName name{std::string(text.substr(0, dot)), std::string(text.substr(dot + 1)), {}};
    const auto paren = name.member.find('(');
    if (paren == std::string::npos) {
        return name;
    }
    // For "go(4)" the length is 5 - 2 - 2 = 1, giving "4". For "go(" the subtraction wraps to a
    // huge length, which substr cuts to what is left: an empty view, which from_chars then
    // rejects.
    const std::string_view inside =
        std::string_view(name.member).substr(paren + 1, name.member.size() - paren - 2);
    int value = 0;
    const auto [end, ec] = std::from_chars(inside.data(), inside.data() + inside.size(), value);
    // The number must fill the parentheses: "go(4x)" stops before the x and is refused, as is a
    // value too large for an int.
    if (!allowArgument || paren == 0 || name.member.back() != ')' || ec != std::errc() ||
        end != inside.data() + inside.size()) {
        return std::nullopt;
    }
    name.argument = value;
    // `inside` views this string, so it is cut back only once the number has been read.
    name.member.resize(paren);
    return name;
}

namespace {

// What a name reaches: `Ref` gets the component of its type and, from `find`, the member.
template <class Ref, class Binding>
Ref Resolve(const Scene& scene, std::string_view text, bool allowArgument, const char* kind,
            const Binding* (ComponentType::*find)(std::string_view) const,
            const Binding* Ref::*member) {
    Ref ref;
    const auto name = MemberName::Parse(text, allowArgument);
    if (!name) {
        ref.miss = MemberMiss::BadName;
        ref.error = "\"" + std::string(text) + "\" is not Component." + kind +
                    (allowArgument ? " or Component." + std::string(kind) + "(INT)" : "");
        return ref;
    }
    ref.component = scene.FindComponentByType(name->type);
    if (ref.component == nullptr) {
        ref.miss = MemberMiss::NoComponent;
        ref.error = "no " + name->type + " in the scene";
        return ref;
    }
    ref.*member = (ref.component->Type().*find)(name->member);
    // `component` stays set here, so a caller can tell a missing member from a missing component.
    if (ref.*member == nullptr) {
        ref.miss = MemberMiss::NoMember;
        ref.error = name->type + " has no " + kind + " " + name->member;
    }
    return ref;
}

}  // namespace

OperationRef ResolveOperation(const Scene& scene, std::string_view text, bool allowArgument) {
    OperationRef ref = Resolve(scene, text, allowArgument, "operation",
                               &ComponentType::FindOperation, &OperationRef::operation);
    if (ref) {
        // Resolve keeps only the component and the binding, so the text is parsed again for its
        // argument; a ref that holds an operation has already parsed once, so the optional has a
        // value.
        ref.argument = MemberName::Parse(text, allowArgument)->argument;
    }
    return ref;
}

FieldRef ResolveField(const Scene& scene, std::string_view text) {
    return Resolve(scene, text, false, "field", &ComponentType::FindField, &FieldRef::field);
}

}  // namespace lumika
