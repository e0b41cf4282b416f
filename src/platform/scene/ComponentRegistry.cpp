#include "platform/scene/ComponentRegistry.h"

namespace lumika {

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

}  // namespace lumika
