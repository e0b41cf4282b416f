#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"

namespace lumika {

// Reads the scene file into a Scene: objects, their parts, components with their scene values
// and button bindings, then binds every component to its elements. Every problem found, the
// elements components miss included, is collected; Load throws one DataError naming the file
// and all of them.
class SceneLoader {
public:
    using SpriteCheck = std::function<bool(std::string_view)>;
    // Called on each component as it is created, before any Bind (the engine attaches itself).
    using ComponentSetup = std::function<void(Component&)>;

    SceneLoader(const ComponentRegistry& registry, SpriteCheck spriteExists,
                ComponentSetup setup = {});

    void Load(const std::filesystem::path& file, Scene& scene);
    void LoadJson(const nlohmann::json& document, const std::string& fileLabel, Scene& scene);

    // Resolves "Component.Operation" or "Component.Operation(4)" against the scene's components.
    // Returns an empty function and sets error when it cannot.
    static std::function<void()> ResolveBinding(const Scene& scene, std::string_view binding,
                                                std::string& error);

private:
    void LoadObject(const nlohmann::json& node, GameObject* parent, const std::string& path,
                    Scene& scene);
    void LoadParts(const nlohmann::json& node, GameObject& object, const std::string& path);
    void LoadComponents(const nlohmann::json& node, GameObject& object, const std::string& path);
    void ResolveButtons(const Scene& scene);
    void ResolveAttractors(const Scene& scene);
    void BindComponents(const Scene& scene);

    const ComponentRegistry& registry_;
    SpriteCheck spriteExists_;
    ComponentSetup setup_;
    std::vector<std::string> errors_;
};

}  // namespace lumika
