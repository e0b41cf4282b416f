/*
 * Turns a JSON manifest into three name-to-path tables and answers lookups from them. LoadManifest
 * checks the shape and the paths while it fills the tables, so the lookups validate nothing; the
 * file getters share Lookup and join its result to root_. Lookups never touch the disk, so a
 * returned path does not prove that the file exists.
 */
#include "platform/Resources.h"

#include "platform/Errors.h"
#include "platform/JsonFile.h"

namespace lumika {

namespace {

// Manifest paths are relative to the project root and may not climb out of it.
bool IsSafeRelative(const std::filesystem::path& p) {
    // An empty path is refused too: joined to the root it would name the root folder itself.
    if (p.empty() || p.is_absolute()) {
        return false;
    }
    for (const auto& part : p) {
        // Whole components are compared, so "a/../b" is refused while "a/..b" passes.
        if (part == "..") {
            return false;
        }
    }
    return true;
}

}  // namespace

Resources Resources::LoadManifest(const std::filesystem::path& manifest) {
    const std::string label = manifest.string();
    const nlohmann::json doc = ReadJsonFile(manifest);
    if (!doc.is_object()) {
        throw DataError(label + ": expected an object");
    }
    Resources resources;
    // Two levels up from the file: "game/data/resources.json" gives "game".
    resources.root_ = manifest.parent_path().parent_path();
    const std::pair<const char*, Table*> sections[] = {{"sprites", &resources.sprites_},
                                                       {"clips", &resources.clips_},
                                                       {"fonts", &resources.fonts_}};
    for (const auto& [section, table] : sections) {
        // The const operator[] used below must not be given a missing key, so an absent section is
        // skipped and its table stays empty.
        if (!doc.contains(section)) {
            continue;
        }
        if (!doc[section].is_object()) {
            throw DataError(label + ": \"" + section + "\" must be an object");
        }
        for (const auto& [name, file] : doc[section].items()) {
            // The type test comes first because get<std::string> throws the JSON library's own
            // exception on other values.
            if (!file.is_string() || !IsSafeRelative(file.get<std::string>())) {
                throw DataError(label + ": " + section + " entry \"" + name +
                                "\" needs a relative path inside the project");
            }
            table->emplace(name, std::filesystem::path(file.get<std::string>()));
        }
    }
    return resources;
}

std::optional<std::filesystem::path> Resources::Lookup(const Table& table, std::string_view name) {
    auto it = table.find(std::string(name));
    if (it == table.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::string Resources::LoadSprite(std::string_view path) const {
    return HasSprite(path) ? std::string(path) : std::string();
}

std::optional<std::filesystem::path> Resources::SpriteFile(std::string_view name) const {
    auto file = Lookup(sprites_, name);
    return file ? std::optional(root_ / *file) : std::nullopt;
}

std::optional<std::filesystem::path> Resources::ClipFile(std::string_view name) const {
    auto file = Lookup(clips_, name);
    return file ? std::optional(root_ / *file) : std::nullopt;
}

std::optional<std::filesystem::path> Resources::FontFile(std::string_view name) const {
    auto file = Lookup(fonts_, name);
    return file ? std::optional(root_ / *file) : std::nullopt;
}

void Resources::AddSprite(std::string name, std::filesystem::path file) {
    // emplace does not overwrite, so a name already listed keeps its first file.
    sprites_.emplace(std::move(name), std::move(file));
}

}  // namespace lumika
