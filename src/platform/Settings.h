#pragma once

#include <filesystem>
#include <string>

namespace lumika {

// Build settings from data/settings.json: identifiers and addresses that differ per build.
struct Settings {
    std::string supportEmail;
    std::string storeIdentifier;   // the app's id in the store: "market://details?id=" + this
    std::string storeWebAddress;   // the store's web site: "https://play.google.com"
    std::string privacyPolicyUrl;  // ".../p/privacy-policy.html"
    std::string termsOfUseUrl;     // ".../p/terms-of-use.html"
    std::string rewardedAdUnitId;
    std::string appVersion;

    // Every field is required and must be a non-empty text; a broken file throws DataError
    // naming the file and each bad field.
    // The store app's page of this app, "market://details?id=" + the identifier.
    std::string StoreAppLink() const;
    // The store's web page of an app: the web address + "/store/apps/details?id=" + id.
    std::string StorePageUrl(const std::string& identifier) const;

    static Settings LoadFile(const std::filesystem::path& file);
};

}  // namespace lumika
