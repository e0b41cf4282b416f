/*
 * Keeps the options in a list and runs their setters as Parse walks the arguments. A switch is
 * stored as a setter that ignores its text, so both kinds share one shape. Parsing stops at the
 * first bad argument, with the setters before it already run.
 */
#include "hosts/common/OptionTable.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace lumika {

OptionTable& OptionTable::Switch(std::string flag, std::function<void()> set) {
    options_.push_back(
        {std::move(flag), false, [set = std::move(set)](const std::string&) { set(); }});
    return *this;
}

OptionTable& OptionTable::Value(std::string flag,
                                std::function<void(const std::string& value)> set) {
    options_.push_back({std::move(flag), true, std::move(set)});
    return *this;
}

void OptionTable::Parse(const std::vector<std::string>& args) const {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--help" || flag == "-h") {
            throw std::invalid_argument("");
        }
        const auto option = std::find_if(options_.begin(), options_.end(),
                                         [&flag](const Option& o) { return o.flag == flag; });
        if (option == options_.end()) {
            throw std::invalid_argument("unknown option " + flag);
        }
        if (!option->takesValue) {
            option->set("");
            continue;
        }
        if (i + 1 >= args.size()) {
            throw std::invalid_argument(flag + " needs a value");
        }
        // The next argument is taken as it stands, even when it looks like an option: "--save
        // --check" makes "--check" the folder.
        option->set(args[++i]);
    }
}

std::optional<int64_t> ParseWholeNumber(std::string_view text, int64_t lo, int64_t hi) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars takes no '+' and no space, and reports a number past int64 as out of range.
    const auto [stop, ec] = std::from_chars(text.data(), end, value);
    // Both bounds are accepted. Empty text fails through ec, and "12x" through stop != end.
    if (ec != std::errc() || stop != end || value < lo || value > hi) {
        return std::nullopt;
    }
    return value;
}

}  // namespace lumika
