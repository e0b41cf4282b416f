#include "platform/Application.h"

#include "platform/Effects.h"

namespace lumika {

void Application::OpenURL(const std::string& url) { effects_.Record({"url", {{"url", url}}}); }

}  // namespace lumika
