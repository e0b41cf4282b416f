// Frames, taps and keys: the player's inputs.

#include "hosts/headless/Driver.h"

#include <cmath>

#include "hosts/headless/DriverText.h"
#include "platform/Engine.h"
#include "platform/scene/Layout.h"
#include "services/sim/SimServices.h"

namespace lumika {

using nlohmann::json;
using namespace driver;

// Runs frames until more() is false, and returns false if stop_ ends the run first. more() is
// asked before stop_, so a run whose last frame is done counts as complete even if a stop is due
// by then. stop_ may be unset.
bool Driver::FramesWhile(const std::function<bool()>& more) {
    while (more()) {
        if (stop_ && stop_()) {
            return false;
        }
        engine_.Frame(kFrameSeconds, drawHook_);
    }
    return true;
}

json Driver::RunFrames(std::string_view args) {
    long count = 1;
    // No argument means one frame. Zero is accepted and runs none.
    if (!args.empty() && (!ParseNumber(args, count) || count < 0 || count > kMaxFrames)) {
        return Fail("usage: frame [N], N from 0 to " + std::to_string(kMaxFrames));
    }
    long ran = 0;
    // The condition counts a frame before it runs, so on a stop ran includes one frame that never
    // ran. Stopped ahead of the third frame of 5, ran is 3 and the reply says 2 of 5.
    if (!FramesWhile([&] { return ran++ < count; })) {
        return Fail("stopped after " + std::to_string(ran - 1) + " of " + std::to_string(count) +
                    " frames: the game is ending");
    }
    return Ok();
}

json Driver::RunWait(std::string_view args) {
    double seconds = 0;
    // Written as !(<=) so that NaN fails too.
    if (!ParseNumber(args, seconds) || seconds < 0 || !(seconds <= kMaxWaitSeconds)) {
        return Fail("usage: wait SECONDS, from 0 to " +
                    std::to_string(static_cast<long>(kMaxWaitSeconds)));
    }
    // The small slack lets a sum of frame times that lands a rounding error short of the target
    // count as reached; without it the wait could run one frame too many. A wait of 0 runs no
    // frame.
    const double until = engine_.frameClock().Time() + seconds - 1e-9;
    if (!FramesWhile([&] { return engine_.frameClock().Time() < until; })) {
        return Fail("stopped in the middle of the wait: the game is ending");
    }
    return Ok();
}

json Driver::RunTap(std::string_view args) {
    GameObject* target = engine_.scene().Find(args);
    if (target == nullptr) {
        return Fail("no object named " + std::string(args));
    }
    if (!target->ActiveInHierarchy()) {
        // A finger cannot touch what is not shown; its old rectangle may lie over another
        // button.
        return Fail(std::string(args) + " is not active in the hierarchy; nothing was tapped");
    }
    // Rectangles are brought up to date first, since earlier commands may have changed sizes or
    // shown objects since the last layout.
    ApplyLayout(engine_.scene());
    // The tap goes to a point, not to the object: whatever takes the tap at that centre is
    // reported as the hit, and it may be another object than the one named.
    return TapAt(target->rectTransform().WorldRect().Center());
}

// Has three results: nullopt when there is no key handler or it does not accept the key, a KeyTap
// with an empty target when the key is valid but has nothing to tap now, and otherwise the target
// with the centre of its rectangle. RunKey answers each differently.
std::optional<KeyTap> KeyTapOf(Engine& engine, std::string_view key) {
    const auto& keyTarget = engine.Options().keyTarget;
    const auto target = keyTarget ? keyTarget(engine.scene(), engine.prefs(), key) : std::nullopt;
    if (!target || target->empty()) {
        return target ? std::optional<KeyTap>(KeyTap{}) : std::nullopt;
    }
    ApplyLayout(engine.scene());
    return KeyTap{*target, engine.scene().Find(*target)->rectTransform().WorldRect().Center()};
}

json Driver::RunKey(std::string_view args) {
    // Tested ahead of KeyTapOf, whose nullopt would not tell a game without keys from a wrong key.
    if (!engine_.Options().keyTarget) {
        return Fail("this game takes no keys");
    }
    const auto tap = KeyTapOf(engine_, args);
    if (!tap) {
        return Fail("usage: key LETTER|backspace|enter|escape, LETTER one of the Russian alphabet");
    }
    if (tap->target.empty()) {
        json reply = Ok();
        reply["hit"] = nullptr;  // nothing for the key to tap
        return reply;
    }
    json reply = TapAt(tap->point, args);
    reply["key"] = tap->target;
    return reply;
}

json Driver::RunTapAt(std::string_view args) {
    const auto words = Words(args);
    float x = 0;
    float y = 0;
    // The limits are written as !(<=) so that NaN, which fails every comparison, is refused along
    // with infinity.
    if (words.size() != 2 || !ParseNumber(std::string_view(words[0]), x) ||
        !ParseNumber(std::string_view(words[1]), y) || !(std::abs(x) <= kMaxTapCoordinate) ||
        !(std::abs(y) <= kMaxTapCoordinate)) {
        return Fail("usage: tapat X Y, each from -1000000 to 1000000 layout units");
    }
    return TapAt({x, y});
}

// Shared end of tap, key and tapat. The point is offered to the cover, then to a showing advert,
// then to the engine; the first two return early, so the game never sees those taps. The reply's
// "hit" names the taker, or is null when the engine's tap met nothing.
json Driver::TapAt(Vec2 point, std::string_view key) {
    json reply = Ok();
    if (tapCover_) {
        if (const auto covered = tapCover_(point)) {
            reply["hit"] = *covered;
            return reply;
        }
    }
    // A phone shows an advert over the whole screen: the game sees no tap until it ends.
    if (services_ != nullptr && services_->rewardedAds() != nullptr &&
        services_->rewardedAds()->Showing()) {
        reply["hit"] = "advert";
        return reply;
    }
    GameObject* hit = engine_.Tap(point, key);
    reply["hit"] = hit != nullptr ? json(hit->Name()) : json(nullptr);
    return reply;
}

}  // namespace lumika
