#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>

#include "hosts/desktop/AdvertStandIn.h"
#include "hosts/desktop/ReviewToast.h"
#include "hosts/desktop/SdlAdvertCard.h"
#include "hosts/desktop/SdlLinkToast.h"
#include "hosts/desktop/SdlSceneRenderer.h"
#include "hosts/desktop/SdlShareDialog.h"
#include "hosts/desktop/ShareStandIn.h"
#include "platform/scene/Geometry.h"
#include "platform/scene/Tween.h"

namespace lumika {

class DesktopUrlOpener;
class Engine;
class SimServices;
class SimShareSheet;

// What the output shows: the scene, or over it the advert stand-in's card while the simulated
// service has an advert on screen, or the share dialog while a share is open; and the review
// toast, since the desktop has no store to rate in; over all of it, a note when a link could not
// be opened. Input goes to what is on top.
class Compositor {
public:
    Compositor(Engine& engine, SimServices& services, SDL_Renderer* renderer, Uint32 outputFormat);

    // A frame of the game: the toast follows the frame's time, then the output is drawn. True
    // when it drew something new to present.
    bool DrawFrame();
    // The output as it stands, without moving the toast on (no frame of the game ran).
    bool Draw();
    void Present();
    // The system's link opener whose failures the output tells of; none: links are simulated.
    void WatchLinks(DesktopUrlOpener* links) { links_ = links; }

    // A tap at a layout point: the card's or the dialog's while one is up, else the game's.
    void Tap(Vec2 point, std::string_view key = {});
    // The tap of the card or the dialog that is up: what it hit, or nothing.
    std::optional<std::string> Cover(Vec2 point);
    // A key, as the tap it stands for; Escape closes the advert card or the share dialog
    // while one is up.
    void Key(const std::string& key);
    // The output lost its picture.
    void Invalidate();
    // A point of the output's pixels in layout units; false outside the canvas.
    bool ToLayout(int x, int y, Vec2& point) const { return scene_.ToLayout(x, y, point); }

private:
    Engine& engine_;
    SDL_Renderer* renderer_;
    TweenPlayer tweens_;
    SdlSceneRenderer scene_;
    AdvertStandIn standIn_;
    SdlAdvertCard card_;
    SimShareSheet& sheet_;
    ShareStandIn share_;
    SdlShareDialog dialog_;
    ReviewToast toast_;
    DesktopUrlOpener* links_ = nullptr;
    SdlLinkToast linkToast_;

    bool DrawUnderToast(double now);
};

}  // namespace lumika
