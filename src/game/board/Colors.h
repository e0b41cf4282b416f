#pragma once

#include "platform/scene/Geometry.h"

namespace lumika {

// The board's colours.
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kGreen{0.5882353f, 0.81960785f, 0, 1};           // a revealed letter
inline constexpr Color kRed{0.99215686f, 0.17254902f, 0.22745098f, 1};  // a wrong answer
inline constexpr Color kHalfWhite{1, 1, 1, 0.5019608f};                 // a used tile

}  // namespace lumika
