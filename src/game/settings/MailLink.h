#pragma once

#include <string>
#include <string_view>

namespace lumika {

// What a mail to the developers carries about the player and the device.
struct MailDetails {
    std::string supportEmail;
    std::string customUserId;
    std::string appVersion;
    std::string operatingSystem;
    std::string deviceModel;
};

// The "mailto:" link of a mail to the developers: the subject is `subject`, a space and the
// user id; the body lists the user, the app, its version, the OS and the device.
std::string MailLink(std::string_view subject, const MailDetails& details);

// A value put into a link: the characters that would end or change a mailto URL ("%", "#",
// "&", "?", "+", "=", spaces and control characters) become %XX; anything else, Cyrillic
// included, stays as it is.
std::string EncodeLinkValue(std::string_view value);

// Every space of the text as "%20", nothing else changed: how addresses are opened.
std::string SpacesEncoded(std::string_view text);

}  // namespace lumika
