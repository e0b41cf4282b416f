#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace lumika {

// A sum or a count brought into the store's 32 bits: it stops at the limits instead of
// wrapping round.
inline int32_t SaturatedInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace lumika
