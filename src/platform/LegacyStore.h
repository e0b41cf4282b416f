#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace lumika {

// The saved variables of the game's earlier version: flat names holding an int32, a bool or
// a text. Read once when the player upgrades; nothing here is ever written back to disk.
class GraphVariables {
public:
    // One JSON object of names to integers (int32), booleans or strings. A name holding any
    // other kind of value reads as undeclared, with a log line naming it. Throws DataError
    // naming the file when it cannot be read, is not JSON, is no object or names a key twice.
    static GraphVariables LoadFile(const std::filesystem::path& file);

    // nullopt when the name is not declared or holds another type.
    std::optional<int32_t> GetInt(std::string_view name) const;
    std::optional<bool> GetBool(std::string_view name) const;
    std::optional<std::string> GetText(std::string_view name) const;
    bool IsDeclared(std::string_view name) const;

    // In memory only: the old scripts poll one readiness flag that the game raises.
    void SetBool(std::string_view name, bool value);

    using Value = std::variant<int32_t, bool, std::string>;
    // Declares a name in memory (a store the game makes itself).
    void Declare(std::string name, Value value);

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };

    const Value* Find(std::string_view name) const;

    std::unordered_map<std::string, Value, NameHash, std::equal_to<>> values_;
};

}  // namespace lumika
