#pragma once

#include <functional>
#include <string>

namespace lumika {

struct Button {
    std::string binding;  // "Component.Operation" or "Component.Operation(4)", as in the scene
    std::function<void()> onClick;
    bool interactable = true;
};

}  // namespace lumika
