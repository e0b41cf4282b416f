#pragma once

#include <string>

namespace lumika {

// A burst of sprites the renderer animates while its object is shown (coins, sparks, flashes).
struct ParticleEffect {
    std::string sprite;
    int count = 12;
    float duration = 1.0f;  // seconds
};

}  // namespace lumika
