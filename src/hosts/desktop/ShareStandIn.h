#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/scene/Geometry.h"

namespace lumika {

class SimShareSheet;

// The desktop's share sheet, which the desktop does not have: while the simulated sheet is
// open, a dialog of our own covers the game with the text and the link, a button that copies
// them to the clipboard and, when a picture is attached, the picture and a button that opens
// the folder holding it. Every tap goes to the dialog. The buttons leave it up, so both can
// be used; its close control (or Escape) ends the share: completed through what was used
// ("clipboard", "folder" or both), else dismissed.
class ShareStandIn {
public:
    // The dialog's layout in canvas units, from the top-left (the painter's units).
    struct Box {
        float x, y, w, h;
        bool Contains(float px, float py) const {
            return px >= x && px <= x + w && py >= y && py <= y + h;
        }
    };
    static constexpr Vec2 kCloseCentre{1290 - 130, 170};
    static constexpr float kCloseRadius = 70;
    static constexpr float kCloseReach = 110;
    static constexpr Box kPicture{367, 330, 556, 1236};  // the half-screen card, 540 : 1200
    static constexpr Box kCopyWithPicture{170, 2150, 950, 170};
    static constexpr Box kFolder{170, 2370, 950, 170};
    static constexpr Box kCopyAlone{170, 1500, 950, 170};
    static constexpr float kTextWithPicture = 1720;
    static constexpr float kTextAlone = 900;

    using Action = std::function<void(const std::string&)>;
    // `copy` puts a text on the clipboard; `open` opens a link with the system's opener.
    ShareStandIn(SimShareSheet& sheet, Action copy, Action open)
        : sheet_(sheet), copy_(std::move(copy)), open_(std::move(open)) {}

    bool Up() const;
    bool HasPicture() const;
    // What the copy button puts on the clipboard: the text, then the link on a line of its own.
    std::string ClipboardText() const;
    // The link that opens the folder of the attached file.
    std::string FolderLink() const;
    void Close();
    // Whether the copy button has been used on the dialog that is up.
    bool Copied() const;
    // A tap at a layout point (y up): "ShareCopy", "ShareFolder", "ShareClose" or "ShareDialog"
    // while the dialog is up; nothing when the tap is the game's.
    std::optional<std::string> Tap(Vec2 point);

private:
    SimShareSheet& sheet_;
    Action copy_;
    Action open_;
    // What was used on the dialog of share number `usedOn_`.
    int usedOn_ = 0;
    bool copied_ = false;
    bool opened_ = false;

    void Follow();
};

}  // namespace lumika
