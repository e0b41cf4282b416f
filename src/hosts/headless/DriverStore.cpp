// The saved keys and the moves of a whole save.

#include "hosts/headless/Driver.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>

#include "hosts/headless/DriverText.h"
#include "platform/Engine.h"

namespace lumika {

using nlohmann::json;
using namespace driver;

namespace {

// The reply to `prefs get KEY`.
json PrefsValue(const Prefs& prefs, const std::string& key) {
    json reply = Ok();
    reply["key"] = key;
    switch (prefs.TypeOf(key)) {
        case Prefs::ValueType::Text:
            reply["type"] = "text";
            reply["value"] = prefs.GetString(key);
            break;
        case Prefs::ValueType::Int:
            reply["type"] = "int";
            reply["value"] = prefs.GetInt(key);
            break;
        case Prefs::ValueType::Missing:
            reply["type"] = "missing";
            reply["value"] = nullptr;
            break;
    }
    return reply;
}

// Writes `KEY text VALUE` or `KEY int N`; false, writing nothing, for any other line.
bool SetPrefs(Prefs& prefs, std::string_view line) {
    const auto [key, typed] = SplitFirst(line);
    const auto [type, value] = SplitFirst(typed);
    int32_t number = 0;
    if (!key.empty() && type == "text") {
        prefs.SetString(key, value);
        return true;
    }
    if (!key.empty() && type == "int" && ParseNumber(value, number)) {
        prefs.SetInt(key, number);
        return true;
    }
    return false;
}

}  // namespace

json Driver::RunSave(std::string_view args) {
    const auto [verb, file] = SplitFirst(args);
    const bool exporting = verb == "export";
    if ((!exporting && verb != "import") || file.empty()) {
        return Fail("usage: save export FILE | save import FILE");
    }
    const auto& run = exporting ? saveCommands_.exportTo : saveCommands_.importFrom;
    if (!run) {
        return Fail("this game cannot move saves");
    }
    json reply = Ok();
    try {
        reply.update(run(std::filesystem::path(std::string(file))));
    } catch (const std::runtime_error& e) {
        return Fail(e.what());
    }
    if (!exporting) {
        // Everything in the game's memory is the old save's: it ends here, and the store,
        // frozen by the import, takes none of its last writes.
        engine_.Quit();
        quit_ = true;
    }
    return reply;
}

json Driver::RunPrefs(std::string_view args) {
    const auto [verb, rest] = SplitFirst(args);
    if (verb == "get") {
        if (rest.empty()) {
            return Fail("usage: prefs get KEY");
        }
        return PrefsValue(engine_.prefs(), std::string(rest));
    }
    if (verb == "set" && SetPrefs(engine_.prefs(), rest)) {
        return Ok();
    }
    return Fail("usage: prefs get KEY | prefs set KEY text VALUE | prefs set KEY int N");
}

}  // namespace lumika
