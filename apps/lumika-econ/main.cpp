// lumika-econ: simulated players of a few kinds play the whole pack in this process and write
// one CSV row per kind and level (docs/economy.md).
#include <charconv>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "econ/EconomySim.h"

namespace {

using lumika::econ::PlayerKind;

const char* const kUsage =
    "usage: lumika-econ [--levels N] [--kind NAME]... [--seed N] [--set Component.field=JSON]...\n"
    "                   [--out FILE]\n"
    "  --levels N   play the first N levels (default: the whole pack)\n"
    "  --kind NAME  only this kind of player (default: every kind)\n"
    "  --set C.f=V  a scene value, as lumika-sim's --set\n"
    "  --out FILE   the CSV (default: standard output)\n"
    "  --list       the kinds of player\n";

// from_chars stops at the first character it can't use, so the end check rejects "12x" although 12
// was read. Empty text and a number too large for long come back as an error code, and "-3" parses
// but fails the sign test.
long ParseNumber(const std::string& text, const std::string& option) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 0) {
        throw std::invalid_argument(option + " needs a whole number, not \"" + text + "\"");
    }
    return value;
}

int Run(const std::vector<std::string>& args) {
    lumika::econ::RunOptions options;
    std::vector<const PlayerKind*> kinds;
    std::string out;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--list") {
            for (const PlayerKind& kind : lumika::econ::PlayerKinds()) {
                std::cout << kind.name << ": " << kind.description << "\n";
            }
            return 0;
        }
        // Options from here on take a value, so its presence is checked once for all of them. A
        // closing --help also lands here and throws an empty message, which main turns into the
        // usage text alone.
        if (i + 1 >= args.size()) {
            throw std::invalid_argument(arg == "--help" ? ""
                                                        : "unknown option or no value: " + arg);
        }
        // Stepping i here consumes the value, so the loop's own increment lands on the next
        // option.
        const std::string& value = args[++i];
        if (arg == "--levels") {
            options.levels = static_cast<int>(ParseNumber(value, arg));
        } else if (arg == "--seed") {
            options.seed = static_cast<uint64_t>(ParseNumber(value, arg));
        } else if (arg == "--out") {
            out = value;
        } else if (arg == "--kind") {
            const PlayerKind* kind = lumika::econ::FindKind(value);
            if (kind == nullptr) {
                throw std::invalid_argument("no kind of player \"" + value + "\" (see --list)");
            }
            // Kinds run in the order given, and one named twice is run and written twice.
            kinds.push_back(kind);
        } else if (arg == "--set") {
            const size_t eq = value.find('=');
            // The first '=' splits the option, and a dot must come before it. "Board.size=1.5"
            // passes with the dot at 5 and '=' at 10; "size=1.5" fails because its only dot is at
            // 6, after the '=' at 4. With no dot at all, find gives npos, which is larger than any
            // position and fails the same test.
            if (eq == std::string::npos || value.find('.') > eq) {
                throw std::invalid_argument("--set needs Component.field=JSON, not " + value);
            }
            // The last argument turns parse exceptions off: bad JSON comes back as a discarded
            // value, so it can be reported as a usage error. A text value needs its JSON quotes.
            nlohmann::json parsed = nlohmann::json::parse(value.substr(eq + 1), nullptr, false);
            if (parsed.is_discarded()) {
                throw std::invalid_argument("--set " + value + ": the value is no JSON");
            }
            options.overrides.emplace_back(value.substr(0, eq), std::move(parsed));
        } else {
            throw std::invalid_argument("unknown option " + arg);
        }
    }
    if (kinds.empty()) {
        for (const PlayerKind& kind : lumika::econ::PlayerKinds()) {
            kinds.push_back(&kind);
        }
    }
    // Opened only after all options have parsed, because opening empties an existing file, and
    // before the first simulation, so a bad path fails at once.
    std::ofstream file;
    if (!out.empty()) {
        file.open(out);
        if (!file) {
            std::cerr << "lumika-econ: cannot write " << out << "\n";
            return 1;
        }
    }
    std::ostream& csv = out.empty() ? std::cout : file;
    lumika::econ::WriteCsvHeader(csv);
    for (const PlayerKind* kind : kinds) {
        for (const auto& row : lumika::econ::RunKind(*kind, options)) {
            lumika::econ::WriteCsvRow(csv, row);
        }
    }
    // A stream keeps its error state, so one test after the loop covers the writes that failed
    // earlier.
    return csv ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        // This handler has to stand before the std::exception one, which would otherwise take
        // invalid_argument as well and lose the usage text and status 2.
        if (*e.what() != '\0') {
            std::cerr << "lumika-econ: " << e.what() << "\n";
        }
        std::cerr << kUsage;
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "lumika-econ: " << e.what() << "\n";
        return 1;
    }
}
