/*
 * Passes one-shots to the connected output while the source is enabled.
 */
#include "platform/scene/AudioSource.h"

#include "platform/Audio.h"

namespace lumika {

void AudioSource::SetEnabled(bool enabled) {
    // Compared before enabled_ is overwritten, so StopAll runs only on the change from enabled to
    // disabled.
    const bool stopping = enabled_ && !enabled;
    enabled_ = enabled;
    if (stopping && output_ != nullptr) {
        output_->StopAll(*this);
    }
}

void AudioSource::PlayOneShot(const std::string& clipName, float volumeScale, std::string_view op) {
    if (enabled_ && output_ != nullptr) {
        output_->PlayOneShot(*this, op, clipName, volumeScale);
    }
}

}  // namespace lumika
