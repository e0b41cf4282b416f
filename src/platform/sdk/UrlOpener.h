#pragma once

#include <string>

namespace lumika {

// Opens a link where the device opens it: "mailto:" in the mail client, "market://" in the
// store app, a web page in the browser.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual void Open(const std::string& url) = 0;
};

}  // namespace lumika
