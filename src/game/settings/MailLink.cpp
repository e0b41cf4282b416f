/*
 * Builds mailto links by joining percent-encoded values to fixed text that already holds its
 * escapes. Each user or device value passes through EncodeLinkValue, and a last pass over the
 * whole link changes only spaces.
 */
#include "game/settings/MailLink.h"

#include <cstdio>

namespace lumika {

namespace {

// Takes an unsigned char because the bytes of UTF-8 Cyrillic are 0x80 and above; as negative
// signed values they would pass the test for control characters.
bool Unsafe(unsigned char c) {
    switch (c) {
        case '%':
        case '#':
        case '&':
        case '?':
        case '+':
        case '=':
        case ' ':
            return true;
        default:
            return c < 0x20 || c == 0x7F;
    }
}

}  // namespace

std::string EncodeLinkValue(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (const char ch : value) {
        const auto c = static_cast<unsigned char>(ch);
        if (!Unsafe(c)) {
            out += ch;
            continue;
        }
        // Room for "%", two hex digits and the closing zero: "&" is 0x26 and becomes "%26".
        char code[4];
        std::snprintf(code, sizeof code, "%%%02X", c);
        out += code;
    }
    return out;
}

std::string SpacesEncoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        if (ch == ' ') {
            out += "%20";
        } else {
            out += ch;
        }
    }
    return out;
}

std::string MailLink(std::string_view subject, const MailDetails& details) {
    const std::string userId = EncodeLinkValue(details.customUserId);
    std::string link = "mailto:" + details.supportEmail + "?subject=" + std::string(subject) +
                       "%20" + userId + "&body=%0A_________%0AUser%3A%20" + userId +
                       "%0AApp%20name%3A%20Лумика%0AApp%20version%3A%20" +
                       EncodeLinkValue(details.appVersion) + "%0AOS%3A%20" +
                       EncodeLinkValue(details.operatingSystem) + "%0ADevice%3A%20" +
                       EncodeLinkValue(details.deviceModel);
    // Encoding more than spaces here would turn the body's "%0A" into "%250A".
    return SpacesEncoded(link);
}

}  // namespace lumika
