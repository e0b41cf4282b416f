#pragma once

#include <string>
#include <vector>

#include "platform/scene/Geometry.h"

namespace lumika {

class GameObject;

// Sprites the renderer animates while their object is shown (coins, sparks, flashes). Without
// an attractor they fly out and start again for as long as the object is shown. With one
// (the win screen's coins) they play once from the moment the object appears: out, then into
// the attractor, where they vanish; then the object turns itself off, so the next time it is
// shown the burst plays again.
struct ParticleEffect {
    std::string sprite;
    Color startColor;  // the tint every particle starts with
    int count = 12;
    float duration = 1.0f;  // seconds
    std::string attractTo;  // the name of an object with a particle attractor, or empty
    GameObject* attractor = nullptr;
    double startedAt = -1;  // frame time the burst began; below 0 while none plays
};

// Starts the bursts of objects that appeared since the last frame and turns off those whose
// burst is over. Called once a frame, after the game's updates and timed sequences.
void AdvanceParticleBursts(const std::vector<GameObject*>& bursts, double now);

}  // namespace lumika
