/*
 * Loads the build settings from a JSON file and builds store links from them. Loading checks the
 * whole document against one table of fields, gathers the problems as it goes, and either returns
 * a complete Settings or throws a single DataError that lists them.
 */
#include "platform/Settings.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Errors.h"
#include "platform/JsonFile.h"

namespace lumika {

std::string Settings::StoreAppLink() const {
    return "market://details?id=" + storeIdentifier;
}

std::string Settings::StorePageUrl(const std::string& identifier) const {
    // The path brings its own leading slash, so storeWebAddress must not end in one.
    return storeWebAddress + "/store/apps/details?id=" + identifier;
}

Settings Settings::LoadFile(const std::filesystem::path& file) {
    const std::string label = file.string();
    const nlohmann::json doc = ReadJsonFile(file);
    if (!doc.is_object()) {
        throw DataError(label + ": expected an object");
    }
    Settings settings;
    // Both loops below use this table: a field added to Settings but not here would be rejected as
    // unknown when the file contains it.
    const std::pair<const char*, std::string*> fields[] = {
        {"supportEmail", &settings.supportEmail},
        {"storeIdentifier", &settings.storeIdentifier},
        {"storeWebAddress", &settings.storeWebAddress},
        {"privacyPolicyUrl", &settings.privacyPolicyUrl},
        {"termsOfUseUrl", &settings.termsOfUseUrl},
        {"rewardedAdUnitId", &settings.rewardedAdUnitId},
        {"appVersion", &settings.appVersion}};
    std::vector<std::string> problems;
    for (const auto& [name, target] : fields) {
        const auto it = doc.find(name);
        // The type test must precede get, which throws nlohmann's own exception on a number or
        // null.
        if (it == doc.end() || !it->is_string() || it->get<std::string>().empty()) {
            problems.push_back(std::string("\"") + name + "\" must be a non-empty text");
            continue;
        }
        *target = it->get<std::string>();
    }
    // A misspelled key is reported twice: once as missing above, once as unknown here.
    for (const auto& [key, value] : doc.items()) {
        bool known = false;
        for (const auto& [name, target] : fields) {
            known = known || key == name;
        }
        if (!known) {
            problems.push_back("unknown setting \"" + key + "\"");
        }
    }
    if (!problems.empty()) {
        std::string message = label + ":";
        for (const auto& p : problems) {
            message += "\n  " + p;
        }
        throw DataError(message);
    }
    return settings;
}

}  // namespace lumika
