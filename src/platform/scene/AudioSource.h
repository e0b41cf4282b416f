#pragma once

#include <string>
#include <string_view>

namespace lumika {

class AudioOutput;

// An object's sound emitter. It plays one-shots only: each gets a channel of its own, so they
// overlap freely and never interrupt one another. A disabled source plays nothing.
class AudioSource {
public:
    explicit AudioSource(bool enabled = true) : enabled_(enabled) {}

    bool Enabled() const { return enabled_; }
    // Disabling cuts what the source is playing.
    void SetEnabled(bool enabled);

    // `op` names the caller for the recorded effect (a SoundsManager operation).
    void PlayOneShot(const std::string& clipName, float volumeScale, std::string_view op = {});

    // The engine connects every source of the scene after loading; an unconnected source is
    // silent.
    void Connect(AudioOutput* output) { output_ = output; }

private:
    AudioOutput* output_ = nullptr;
    bool enabled_;
};

}  // namespace lumika
