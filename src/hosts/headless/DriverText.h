/*
 * Cuts a command line into words and numbers and builds the JSON replies. A command usually takes
 * its verb with SplitFirst or all its words with Words, converts numbers with ParseNumber, and
 * returns Ok, perhaps with more keys added, or Fail with a message. SplitFirst returns views into
 * the line it was given, so that text must outlive them.
 */
#pragma once

// The words of a driver command line and the replies, for the units of the driver's commands.

#include <charconv>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace lumika::driver {

inline nlohmann::json Ok() {
    return {{"ok", true}};
}
inline nlohmann::json Fail(std::string error) {
    return {{"ok", false}, {"error", std::move(error)}};
}

inline std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> out;
    std::istringstream in{std::string(text)};
    for (std::string w; in >> w;) {
        out.push_back(w);
    }
    return out;
}

template <class Number>
bool ParseNumber(std::string_view text, Number& value) {
    // The number must fill the whole text: "12x" is refused, though value already holds 12 by
    // then. Callers must not use value after a false result. Empty text and leading spaces fail
    // too.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

// Splits "name rest of line" at the first space.
inline std::pair<std::string_view, std::string_view> SplitFirst(std::string_view line) {
    // Spaces before the name and before the rest are skipped, but those at the end are kept: "
    // set  a b " gives "set" and "a b ".
    const auto start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        return {{}, {}};
    }
    line = line.substr(start);
    const auto space = line.find(' ');
    if (space == std::string_view::npos) {
        return {line, {}};
    }
    const auto rest = line.substr(space + 1);
    const auto restStart = rest.find_first_not_of(' ');
    return {line.substr(0, space),
            restStart == std::string_view::npos ? std::string_view{} : rest.substr(restStart)};
}

}  // namespace lumika::driver
