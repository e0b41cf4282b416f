/*
 * Moves each burst from idle to playing to over, with startedAt as its state; every listed object
 * must have a particle effect.
 */
#include "platform/scene/ParticleEffect.h"

#include "platform/scene/GameObject.h"

namespace lumika {

void AdvanceParticleBursts(const std::vector<GameObject*>& bursts, double now) {
    for (GameObject* object : bursts) {
        ParticleEffect& effect = *object->particleEffect;
        if (!object->ActiveInHierarchy()) {
            // Hiding an object mid-burst rewinds it, so it starts afresh when shown.
            effect.startedAt = -1;
        } else if (effect.startedAt < 0) {
            effect.startedAt = now;
        } else if (now - effect.startedAt >= effect.duration) {
            effect.startedAt = -1;
            object->SetActive(false);
        }
    }
}

}  // namespace lumika
