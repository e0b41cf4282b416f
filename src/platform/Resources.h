#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace lumika {

// Sprites, clips and fonts by name, through the manifest data/resources.json. A name the
// manifest does not list does not exist; files are only ever looked up under the asset root.
class Resources {
public:
    Resources() = default;
    // Reads the manifest; a broken one throws DataError naming the file and the entry.
    static Resources LoadManifest(const std::filesystem::path& manifest);

    bool HasSprite(std::string_view name) const { return sprites_.contains(std::string(name)); }
    // The sprite at a resource path such as "_LevelsImages/КОТ_2": its name, or empty when
    // there is no such resource (the image then shows none).
    std::string LoadSprite(std::string_view path) const;
    std::optional<std::filesystem::path> SpriteFile(std::string_view name) const;
    std::optional<std::filesystem::path> ClipFile(std::string_view name) const;
    std::optional<std::filesystem::path> FontFile(std::string_view name) const;

    // For tests and tools that build a manifest in memory.
    void AddSprite(std::string name, std::filesystem::path file);

private:
    using Table = std::unordered_map<std::string, std::filesystem::path>;
    static std::optional<std::filesystem::path> Lookup(const Table& table, std::string_view name);

    std::filesystem::path root_;
    Table sprites_;
    Table clips_;
    Table fonts_;
};

}  // namespace lumika
