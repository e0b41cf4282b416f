#pragma once

#include <vector>

namespace lumika {

class ComponentRegistry;
struct ComponentType;

// Every component type the scene may attach, with its operations and fields.
std::vector<ComponentType> GameComponentTypes();
void RegisterGameComponents(ComponentRegistry& registry);

}  // namespace lumika
