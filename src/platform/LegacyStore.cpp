/*
 * Reads a flat JSON object of saved variables into a map and answers typed lookups on it. The JSON
 * parser drives a reader that keeps the int32, boolean and text values of the top object, notes
 * the others and stops at a repeated name or a wrong top level. Only a parse that ran to its end
 * becomes a set of variables, after the values passed over have been logged.
 */
#include "platform/LegacyStore.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "platform/Errors.h"
#include "platform/JsonFile.h"
#include "platform/Log.h"

namespace lumika {

namespace {

using Json = nlohmann::json;

// Accepts exactly one object. Its integers (int32), booleans and texts are kept; any other
// value — null, a fraction, a wider integer, an array, a nested object — is passed over and
// noted, so one value the earlier version should not have written does not stop the game.
class FlatObjectReader : public nlohmann::json_sax<Json> {
public:
    using Store = std::unordered_map<std::string, std::variant<int32_t, bool, std::string>>;
    struct Skipped {
        std::string name;
        std::string what;
    };

    // Keeps a reference to `out`, which must outlive the reader. After a failed parse it still
    // holds the values read before the failure.
    explicit FlatObjectReader(Store& out) : out_(out) {}

    const std::string& Error() const { return error_; }
    const std::vector<Skipped>& SkippedValues() const { return skipped_; }

    bool null() override { return Skip("null"); }
    bool boolean(bool value) override { return Put(value); }
    bool number_integer(number_integer_t value) override { return PutInteger(value); }
    bool number_unsigned(number_unsigned_t value) override {
        // The parser reports integers without a minus sign here. The range is checked before the
        // cast, since 18446744073709551615 would turn into -1 and pass the later check.
        if (value > static_cast<number_unsigned_t>(std::numeric_limits<int32_t>::max())) {
            return Skip("an integer outside the 32-bit range");
        }
        return PutInteger(static_cast<number_integer_t>(value));
    }
    bool number_float(number_float_t, const string_t&) override {
        // The parser goes by the spelling, so 2.0 and 1e3 end up here as well.
        return Skip("a fractional number");
    }
    bool string(string_t& value) override { return Put(std::move(value)); }
    bool binary(binary_t&) override { return Skip("binary data"); }
    bool start_object(std::size_t) override {
        if (depth_ == 0) {
            depth_ = 1;
            return true;
        }
        return Open("a nested object");
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override {
        if (depth_ == 0) {
            return Fail("the top level is not an object");
        }
        return Open("an array");
    }
    bool end_array() override { return Close(); }
    bool key(string_t& name) override {
        if (depth_ > 1) {
            return true;  // inside a value passed over
        }
        // Names whose value is passed over are remembered too, although they never reach the map:
        // {"a": null, "a": 1} is refused.
        if (!seen_.insert(name).second) {
            return Fail("\"" + name + "\" is declared twice");
        }
        name_ = std::move(name);
        return true;
    }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& error) override {
        // name_ is the last key of the top object, so a fault deep inside a nested value is
        // reported after the name that holds it.
        std::string where = name_.empty() ? "" : " (after \"" + name_ + "\")";
        return Fail("invalid JSON at byte " + std::to_string(position) + where + ": " +
                    error.what());
    }

private:
    bool PutInteger(number_integer_t value) {
        if (value < std::numeric_limits<int32_t>::min() ||
            value > std::numeric_limits<int32_t>::max()) {
            return Skip("an integer outside the 32-bit range");
        }
        return Put(static_cast<int32_t>(value));
    }

    template <typename T>
    bool Put(T&& value) {
        if (depth_ == 0) {
            return Fail("the top level is not an object");
        }
        if (depth_ == 1) {
            out_.insert_or_assign(name_, std::forward<T>(value));
        }
        return true;
    }

    bool Skip(const std::string& what) {
        if (depth_ == 0) {
            return Fail("the top level is not an object");
        }
        if (depth_ == 1) {
            skipped_.push_back({name_, what});
        }
        return true;
    }

    // Notes the outermost value alone. For "a": [[1], null] the depth goes from 1 to 2 and 3 and
    // back; "a" is noted once, and the 1 and the null, met below depth 1, leave no trace.
    bool Open(const std::string& what) {
        if (depth_ == 1) {
            skipped_.push_back({name_, what});
        }
        ++depth_;
        return true;
    }

    bool Close() {
        --depth_;
        return true;
    }

    // The false travels back to the parser, which stops there; the message waits in error_ for
    // LoadFile.
    bool Fail(std::string message) {
        error_ = std::move(message);
        return false;
    }

    Store& out_;
    std::unordered_set<std::string> seen_;
    std::vector<Skipped> skipped_;
    std::string name_;
    std::string error_;
    int depth_ = 0;  // 1 inside the top object, more inside a value passed over
};

}  // namespace

GraphVariables GraphVariables::LoadFile(const std::filesystem::path& file) {
    const std::string where = "legacy store " + file.string() + ": ";
    std::error_code ec;
    // With an error code, a missing or unreachable path gives false instead of a filesystem_error.
    // A folder or a pipe is refused here too, before it is opened.
    if (!std::filesystem::is_regular_file(file, ec)) {
        throw DataError(where + "not a readable file");
    }

    FlatObjectReader::Store parsed;
    FlatObjectReader reader(parsed);
    bool complete = false;
    try {
        complete = ReadJsonFile(file, reader);
    } catch (const DataError& e) {
        // The caught text already begins with the file's path, so `where` would name it twice.
        throw DataError("legacy store " + std::string(e.what()));
    }
    if (!complete) {
        throw DataError(where + reader.Error());
    }

    for (const FlatObjectReader::Skipped& value : reader.SkippedValues()) {
        Log::Line("legacy store " + file.string() + ": \"" + value.name + "\" holds " + value.what +
                  ", which is not read; it counts as undeclared");
    }
    GraphVariables store;
    for (auto& [name, value] : parsed) {
        store.values_.emplace(name, std::move(value));
    }
    return store;
}

// Searches by view without building a std::string, since both the hash and the comparison are
// transparent.
const GraphVariables::Value* GraphVariables::Find(std::string_view name) const {
    const auto it = values_.find(name);
    return it == values_.end() ? nullptr : &it->second;
}

std::optional<int32_t> GraphVariables::GetInt(std::string_view name) const {
    const Value* value = Find(name);
    // Nothing is converted: a name holding true or the text "5" gives nullopt here.
    if (value == nullptr || !std::holds_alternative<int32_t>(*value)) {
        return std::nullopt;
    }
    return std::get<int32_t>(*value);
}

std::optional<bool> GraphVariables::GetBool(std::string_view name) const {
    const Value* value = Find(name);
    if (value == nullptr || !std::holds_alternative<bool>(*value)) {
        return std::nullopt;
    }
    return std::get<bool>(*value);
}

std::optional<std::string> GraphVariables::GetText(std::string_view name) const {
    const Value* value = Find(name);
    if (value == nullptr || !std::holds_alternative<std::string>(*value)) {
        return std::nullopt;
    }
    return std::get<std::string>(*value);
}

bool GraphVariables::IsDeclared(std::string_view name) const {
    return Find(name) != nullptr;
}

void GraphVariables::Declare(std::string name, Value value) {
    values_.insert_or_assign(std::move(name), std::move(value));
}

void GraphVariables::SetBool(std::string_view name, bool value) {
    const auto it = values_.find(name);
    if (it != values_.end()) {
        // Replaces the value whatever its type was, so a name that held an int gives nullopt from
        // GetInt afterwards.
        it->second = value;
    } else {
        values_.emplace(std::string(name), value);
    }
}

}  // namespace lumika
