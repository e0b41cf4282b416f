#pragma once

#include <span>
#include <string_view>

#include "Synth.h"

namespace lumika::soundgen {

// One of the game's sound clips: its manifest name (the file is <name>.wav) and how to make
// it. Each recipe returns the clip mixed but not yet finished.
struct ClipRecipe {
    std::string_view name;
    Clip (*make)();
    double loudness;  // dBFS, as Loudness measures it
};

std::span<const ClipRecipe> Recipes();

}  // namespace lumika::soundgen
