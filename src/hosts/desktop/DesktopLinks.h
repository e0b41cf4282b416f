#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/UrlOpener.h"

namespace lumika {

class EffectRecorder;
struct EngineOptions;

// Where the desktop opens a link the game asks for: a store app's "market://details?id=X"
// has no app here, so it becomes the store's web page of X; any other link stays as it is.
// `storePage` gives the web page of an app identifier.
std::string DesktopLinkTarget(const std::string& url,
                              const std::function<std::string(const std::string&)>& storePage);

// The system's opener: $LUMIKA_URL_OPENER when set (the tests' seam), else xdg-open.
std::string SystemOpener();

// Opens links with the system's opener, after recording the game's own link as a "url" effect
// as the headless game does. The opener runs as a child with the link as its one argument and
// its output silenced (xdg-open tries one program after another and says so for each); a
// link it could not open is logged once and reported by Failed().
class DesktopUrlOpener final : public UrlOpener {
public:
    // `waitForOpener`: each open waits for the opener's answer, so an off-screen run repeats;
    // the window polls it instead, since an opener can take seconds.
    DesktopUrlOpener(EffectRecorder& effects, std::string opener, bool waitForOpener)
        : effects_(effects), opener_(std::move(opener)), wait_(waitForOpener) {}
    void SetStorePage(std::function<std::string(const std::string&)> storePage) {
        storePage_ = std::move(storePage);
    }
    void Open(const std::string& url) override;
    // Whether a link failed to open since the last call; looks at the openers still running
    // without waiting for them.
    bool Failed();

private:
    struct Running {
        pid_t pid;
        std::string target;
    };
    void Answered(const std::string& target, int status);

    EffectRecorder& effects_;
    std::string opener_;
    bool wait_;
    std::function<std::string(const std::string&)> storePage_;
    std::vector<Running> running_;
    bool failed_ = false;
};

// Has the engine's links open with the system's opener: its services stay `options`' but for
// links. `links` is set when the engine makes its services.
void OpenLinksOnDesktop(EngineOptions& options, std::shared_ptr<DesktopUrlOpener>& links,
                        bool waitForOpener);

}  // namespace lumika
