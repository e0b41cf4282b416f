#pragma once

#include <optional>
#include <string>

#include <SDL.h>

namespace lumika {

// The game's name of a pressed key ("К", "backspace", "enter", "escape"), none for a key the
// game does not take. Letters go by the key's place on the standard Russian ЙЦУКЕН layout, so
// a Russian layout types what it shows and a Latin one types the letter at that place: a
// player without a Russian layout can still play.
std::optional<std::string> GameKeyName(const SDL_Keysym& key);

}  // namespace lumika
