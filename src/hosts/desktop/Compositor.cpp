#include "hosts/desktop/Compositor.h"

#include "hosts/desktop/DesktopLinks.h"
#include "hosts/headless/Driver.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "services/sim/SimServices.h"

namespace lumika {

namespace {

// A desktop advert loads (or fails to) about a second after it was asked for, as over a
// network, so the game's wait for it can be seen.
constexpr double kAdvertLoadSeconds = 1.0;
// The game's text font in the resource manifest, for the advert card.
constexpr const char* kCardFont = "ru_Rubik_Bold";

void CopyToClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Line(std::string("cannot copy to the clipboard: ") + SDL_GetError());
    }
}

}  // namespace

Compositor::Compositor(Engine& engine, SimServices& services, SDL_Renderer* renderer,
                       Uint32 outputFormat)
    : engine_(engine),
      renderer_(renderer),
      scene_(renderer, engine.resources(), outputFormat),
      standIn_(*services.rewardedAds()),
      card_(renderer, engine.resources().FontFile(kCardFont)),
      sheet_(*services.shareSheet()),
      // The folder opens where the game's links do: with the system's opener in the window,
      // as a "url" line alone in a screenshot run.
      share_(sheet_, CopyToClipboard,
             [&engine](const std::string& link) { engine.application().OpenURL(link); }),
      dialog_(renderer, engine.resources().FontFile(kCardFont)),
      toast_(*services.storeReview(), engine.scene()),
      linkToast_(renderer, engine.resources().FontFile(kCardFont)) {
    services.rewardedAds()->SetLoadDelay(kAdvertLoadSeconds,
                                         [&engine] { return engine.frameClock().Time(); });
}

bool Compositor::DrawFrame() {
    const double now = engine_.frameClock().Time();
    toast_.Update(now);
    if (links_ != nullptr && links_->Failed()) {
        linkToast_.Show(now);
    }
    return Draw();
}

bool Compositor::Draw() {
    const double now = engine_.frameClock().Time();
    const bool toast = linkToast_.Up(now);
    if (toast || linkToast_.Gone(now)) {
        // The note covers part of what the renderers think is shown: all of it is drawn again.
        Invalidate();
    }
    const bool drew = DrawUnderToast(now);
    if (toast) {
        linkToast_.Draw();
    }
    return drew || toast;
}

bool Compositor::DrawUnderToast(double now) {
    standIn_.Observe(now);
    // The looks follow their flags behind the card too, so nothing starts late after it.
    tweens_.Observe(engine_.scene(), now);
    if (standIn_.Up()) {
        dialog_.Forget();
        return card_.Draw(standIn_.SecondsLeft(now));
    }
    if (share_.Up()) {
        card_.Forget();
        return dialog_.Draw(sheet_, share_);
    }
    if (card_.Drawn() || dialog_.Drawn()) {
        // A card covered all of it; what the scene renderer thinks is shown is not.
        card_.Forget();
        dialog_.Forget();
        scene_.Invalidate();
    }
    return scene_.Draw(engine_.scene(), tweens_, now);
}

void Compositor::Present() {
    SDL_RenderPresent(renderer_);
}

void Compositor::Tap(Vec2 point, std::string_view key) {
    if (!Cover(point)) {
        engine_.Tap(point, key);
    }
}

std::optional<std::string> Compositor::Cover(Vec2 point) {
    if (auto hit = standIn_.Tap(point, engine_.frameClock().Time())) {
        return hit;
    }
    return share_.Tap(point);
}

void Compositor::Key(const std::string& key) {
    if (key == "escape" && standIn_.Up()) {
        standIn_.Close(engine_.frameClock().Time());
        return;
    }
    if (key == "escape" && share_.Up()) {
        share_.Close();
        return;
    }
    if (const auto tap = KeyTapOf(engine_, key); tap && !tap->target.empty()) {
        Tap(tap->point, key);
    }
}

void Compositor::Invalidate() {
    scene_.Invalidate();
    card_.Forget();
    dialog_.Forget();
}

}  // namespace lumika
