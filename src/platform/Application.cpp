#include "platform/Application.h"

#include "platform/sdk/UrlOpener.h"

namespace lumika {

void Application::OpenURL(const std::string& url) {
    if (urls_) {
        urls_->Open(url);
    }
}

}  // namespace lumika
