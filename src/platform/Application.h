#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace lumika {

class UrlOpener;

enum class Reachability { None, Mobile, Wifi };
// As the command lines, the driver and the recordings write it: "none", "mobile", "wifi".
const char* ReachabilityName(Reachability reach);
std::optional<Reachability> ReachabilityNamed(std::string_view name);

// What the game asks of the device: its identity, the network, and opening links.
// The host fills the identity and hands in the service that opens links.
class Application {
public:
    std::string version;
    std::string operatingSystem;
    std::string deviceModel;
    std::string deviceUniqueIdentifier;
    std::filesystem::path temporaryCachePath;
    Reachability internetReachability = Reachability::Wifi;

    void OpenURL(const std::string& url);
    void SetUrlOpener(std::shared_ptr<UrlOpener> opener) { urls_ = std::move(opener); }

private:
    std::shared_ptr<UrlOpener> urls_;
};

}  // namespace lumika
