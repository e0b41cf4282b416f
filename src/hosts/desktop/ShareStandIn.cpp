/*
 * Turns taps on the share dialog into actions and, in the end, into the result handed to the
 * simulated sheet. Tap tests the point against the same boxes the dialog is painted from, runs the
 * copy or open callback and notes which was used; Close reads those notes to choose the outcome.
 * The notes belong to one share number, and Follow clears them when the sheet has moved on to
 * another.
 */
#include "hosts/desktop/ShareStandIn.h"

#include "services/sim/SimShareSheet.h"

namespace lumika {

namespace {

constexpr float kCanvasHeight = 2796;

// Spaces and the few characters that end or change a file link; others pass as they are.
std::string FileLink(const std::filesystem::path& folder) {
    std::string out = "file://";
    for (const char c : folder.string()) {
        switch (c) {
            case ' ':
                out += "%20";
                break;
            case '#':
                out += "%23";
                break;
            case '%':
                out += "%25";
                break;
            case '?':
                out += "%3F";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace

bool ShareStandIn::Up() const {
    return sheet_.Open().has_value();
}

bool ShareStandIn::HasPicture() const {
    return Up() && sheet_.Open()->file.has_value();
}

std::string ShareStandIn::ClipboardText() const {
    if (!Up()) {
        return {};
    }
    const ShareSheet::Request& request = *sheet_.Open();
    // Without a link the text goes alone, with no trailing line break.
    return request.url.empty() ? request.text : request.text + "\n" + request.url;
}

std::string ShareStandIn::FolderLink() const {
    if (!HasPicture()) {
        return {};
    }
    // A file link is absolute; a relative --save would make "file://saves/…", which opens
    // nothing. Not canonical: a link through a symbolic link is still the folder the game wrote.
    std::error_code error;
    // The error_code overload does not throw; if it fails, the link falls back to the path as the
    // request gave it.
    const std::filesystem::path folder =
        std::filesystem::absolute(sheet_.Open()->file->parent_path(), error);
    return FileLink(error ? sheet_.Open()->file->parent_path() : folder.lexically_normal());
}

void ShareStandIn::Follow() {
    if (usedOn_ != sheet_.Count()) {
        usedOn_ = sheet_.Count();
        copied_ = false;
        opened_ = false;
    }
}

// Being const, this cannot call Follow, so it compares the share number itself. Otherwise a new
// dialog would open showing the last one's copied state.
bool ShareStandIn::Copied() const {
    return Up() && usedOn_ == sheet_.Count() && copied_;
}

void ShareStandIn::Close() {
    // Needed before the flags are read: a new share closed untouched would otherwise be reported
    // as completed with the previous share's flags.
    Follow();
    if (!Up()) {
        return;
    }
    if (!copied_ && !opened_) {
        sheet_.End({"dismissed", ""});
        return;
    }
    const std::string target = copied_ && opened_ ? "clipboard+folder"
                               : copied_          ? "clipboard"
                                                  : "folder";
    sheet_.End({"completed", target});
}

std::optional<std::string> ShareStandIn::Tap(Vec2 point) {
    if (!Up()) {
        return std::nullopt;
    }
    Follow();
    const float x = point.x;
    // Layout points have y up and the boxes y down, so y is flipped: a tap at layout y 2626 lands
    // at 170, the height of the close control.
    const float y = kCanvasHeight - point.y;
    const float dx = x - kCloseCentre.x;
    const float dy = y - kCloseCentre.y;
    // Compares squared distances, and reaches 110 units where the painted disc has a radius of 70,
    // so a near miss still closes.
    if (dx * dx + dy * dy <= kCloseReach * kCloseReach) {
        Close();
        return "ShareClose";
    }
    const bool picture = HasPicture();
    if ((picture ? kCopyWithPicture : kCopyAlone).Contains(x, y)) {
        copy_(ClipboardText());
        copied_ = true;
        return "ShareCopy";
    }
    if (picture && kFolder.Contains(x, y)) {
        open_(FolderLink());
        opened_ = true;
        return "ShareFolder";
    }
    return "ShareDialog";
}

}  // namespace lumika
