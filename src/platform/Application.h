#pragma once

#include <filesystem>
#include <string>

namespace lumika {

class EffectRecorder;

enum class Reachability { None, Mobile, Wifi };

// What the game asks of the device: its identity, the network, and opening links.
// The host fills the identity; opening a URL is an outward effect ("url").
class Application {
public:
    explicit Application(EffectRecorder& effects) : effects_(effects) {}

    std::string version;
    std::string operatingSystem;
    std::string deviceModel;
    std::string deviceUniqueIdentifier;
    std::filesystem::path temporaryCachePath;
    Reachability internetReachability = Reachability::Wifi;

    void OpenURL(const std::string& url);

private:
    EffectRecorder& effects_;
};

}  // namespace lumika
