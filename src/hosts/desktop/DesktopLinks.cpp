#include "hosts/desktop/DesktopLinks.h"

#include <SDL.h>

#include <string_view>

#include "platform/Effects.h"
#include "platform/Log.h"

namespace lumika {

std::string DesktopLinkTarget(const std::string& url,
                              const std::function<std::string(const std::string&)>& storePage) {
    constexpr std::string_view kStoreApp = "market://details?id=";
    if (storePage && url.starts_with(kStoreApp) && url.size() > kStoreApp.size()) {
        return storePage(url.substr(kStoreApp.size()));
    }
    return url;
}

void DesktopUrlOpener::Open(const std::string& url) {
    effects_.Record({"url", {{"url", url}}});
    const std::string target = DesktopLinkTarget(url, storePage_);
    if (SDL_OpenURL(target.c_str()) != 0) {
        Log::Line("the system could not open " + target + ": " + SDL_GetError());
    }
}

}  // namespace lumika
