#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumika {

// A host's command line as a table: each option with whether it takes a value and what it
// does with it. Both hosts build theirs from the options they share (HostOptions.h) and
// their own.
class OptionTable {
public:
    OptionTable& Switch(std::string flag, std::function<void()> set);
    OptionTable& Value(std::string flag, std::function<void(const std::string& value)> set);

    // Runs the options in the order given. Throws std::invalid_argument with a message for
    // the user; with an empty message for --help.
    void Parse(const std::vector<std::string>& args) const;

private:
    struct Option {
        std::string flag;
        bool takesValue = false;
        std::function<void(const std::string&)> set;
    };
    std::vector<Option> options_;
};

// A whole number written out in decimal digits (a '-' before them for a negative one, no sign,
// space or other character besides) from `lo` to `hi`; none otherwise.
std::optional<int64_t> ParseWholeNumber(std::string_view text, int64_t lo, int64_t hi);

}  // namespace lumika
