#pragma once

namespace lumika {

class ComponentRegistry;

// Every component type the scene may attach, with its operations and fields.
void RegisterGameComponents(ComponentRegistry& registry);

}  // namespace lumika
