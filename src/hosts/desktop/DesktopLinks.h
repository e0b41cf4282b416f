#pragma once

#include <functional>
#include <string>

#include "platform/sdk/UrlOpener.h"

namespace lumika {

class EffectRecorder;

// Where the desktop opens a link the game asks for: a store app's "market://details?id=X"
// has no app here, so it becomes the store's web page of X; any other link stays as it is.
// `storePage` gives the web page of an app identifier.
std::string DesktopLinkTarget(const std::string& url,
                              const std::function<std::string(const std::string&)>& storePage);

// Opens links with the system's opener (SDL_OpenURL), after recording the game's own link as
// a "url" effect as the headless game does.
class DesktopUrlOpener final : public UrlOpener {
public:
    explicit DesktopUrlOpener(EffectRecorder& effects) : effects_(effects) {}
    void SetStorePage(std::function<std::string(const std::string&)> storePage) {
        storePage_ = std::move(storePage);
    }
    void Open(const std::string& url) override;

private:
    EffectRecorder& effects_;
    std::function<std::string(const std::string&)> storePage_;
};

}  // namespace lumika
