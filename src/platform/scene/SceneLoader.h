#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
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

    // "Component.field" = value over the scene file's values (--set): set on the first
    // component of the type before any component binds, so the components check them as
    // they check the file's. A bad one is named as "--set Component.field=VALUE: why".
    using FieldOverrides = std::vector<std::pair<std::string, nlohmann::json>>;

    void Load(const std::filesystem::path& file, Scene& scene,
              const FieldOverrides& overrides = {});
    void LoadJson(const nlohmann::json& document, const std::string& fileLabel, Scene& scene,
                  const FieldOverrides& overrides = {});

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
    void ApplyOverrides(const Scene& scene, const FieldOverrides& overrides);
    void BindComponents(const Scene& scene);

    const ComponentRegistry& registry_;
    SpriteCheck spriteExists_;
    ComponentSetup setup_;
    std::vector<std::string> errors_;          // the scene file's
    std::vector<std::string> overrideErrors_;  // the --set values'
    // "--set Component.field=VALUE" of each field an override set, the last one given.
    std::map<std::pair<const Component*, std::string>, std::string> overridden_;
};

}  // namespace lumika
