#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lumika {

class Prefs;
class Scene;

// What a key taps, as the player's finger would, so the keyboard meets the same overlays,
// blockers and rules as the mouse. `key` is a letter of the Russian alphabet in either case
// (the first tile on offer with that letter), "backspace" (the last placed letter that is not
// green), "enter" (what the screen asks for: the gift's collect, a tutorial's spot, the win
// screen's continue) or "escape" (the close button of the top popup). A key acts only when a tap
// on its object's centre lands on that object (or on the tutorial's spot over a tile or slot):
// with a popup over it the key does nothing.
// Returns the name of the object to tap, "" when the key has nothing to tap now, and none when
// it is not a key of the game.
std::optional<std::string> KeyTarget(const Scene& scene, const Prefs& prefs, std::string_view key);

}  // namespace lumika
