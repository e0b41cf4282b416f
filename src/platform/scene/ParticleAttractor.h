#pragma once

namespace lumika {

// Pulls the particles of the win screen's coin effects towards its object.
struct ParticleAttractor {
    float delayRate = 0.3f;  // how long particles drift before they are pulled, as a share
    float maxSpeed = 1.0f;
};

}  // namespace lumika
