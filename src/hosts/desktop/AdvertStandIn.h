#pragma once

#include <optional>
#include <string>

#include "platform/scene/Geometry.h"

namespace lumika {

class SimRewardedAds;

// The desktop's stand-in for a rewarded advert. While the simulated service has an advert on
// screen, a card of our own covers the game and counts down; every tap goes to the card. Its
// close control (or Escape) ends the advert: once the countdown has run out as watched to the
// end (rewarded, then dismissed), before that as closed early, with no reward.
class AdvertStandIn {
public:
    static constexpr double kCountdownSeconds = 5;
    // The close control, a disc in the top-right corner, in layout units. Taps count a little
    // beyond what is drawn, as a finger is wider than the eye's target.
    static constexpr Vec2 kCloseCentre{1290 - 130, 2796 - 170};
    static constexpr float kCloseRadius = 70;
    static constexpr float kCloseReach = 110;

    explicit AdvertStandIn(SimRewardedAds& ads) : ads_(ads) {}

    // Follows the service at frame time `now`: an advert that has come on screen starts its
    // countdown, one that has gone forgets it.
    void Observe(double now);
    bool Up() const;
    // Whole seconds left on the countdown (5, 4, … 1), 0 once it has run out.
    int SecondsLeft(double now) const;
    // Ends the advert on screen as the close control does.
    void Close(double now);
    // A tap at a layout point: "AdvertClose" or "AdvertCard" for what it hit while the card is
    // up, nothing when no card is up and the tap is the game's.
    std::optional<std::string> Tap(Vec2 point, double now);

private:
    SimRewardedAds& ads_;
    std::optional<double> shownAt_;
};

}  // namespace lumika
