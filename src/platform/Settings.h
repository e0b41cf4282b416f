#pragma once

#include <filesystem>
#include <string>

namespace lumika {

// Build settings from data/settings.json: identifiers and addresses that differ per build.
struct Settings {
    std::string supportEmail;
    std::string storeIdentifier;  // the app's id in the store: "market://details?id=" + this
    std::string storeWebAddress;  // web page of the app in the store
    std::string privacyPolicyUrl;
    std::string termsOfUseUrl;
    std::string rewardedAdUnitId;
    std::string appVersion;

    // Every field is required and must be a non-empty text; a broken file throws DataError
    // naming the file and each bad field.
    static Settings LoadFile(const std::filesystem::path& file);
};

}  // namespace lumika
