#pragma once

namespace lumika {

// The board's own background sprite, shown while no popup changes it.
inline constexpr const char* kNormalBackground = "backgroundpurple";

}  // namespace lumika
