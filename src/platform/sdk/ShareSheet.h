#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace lumika {

// The device's share sheet: the player picks an app to send a text, a link and a file with.
class ShareSheet {
public:
    struct Request {
        std::string subject;
        std::string text;
        std::string url;
        std::optional<std::filesystem::path> file;
    };
    // How the sheet ended and which app the player chose, when the device says.
    struct Result {
        std::string outcome;
        std::string target;
    };

    virtual ~ShareSheet() = default;
    // `done` runs later, on the main thread.
    virtual void Share(const Request& request, std::function<void(const Result&)> done) = 0;
};

}  // namespace lumika
