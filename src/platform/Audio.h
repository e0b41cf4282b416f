#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace lumika {

class AudioSource;
class EffectRecorder;
class Resources;

// Where sound leaves the game. The desktop backend mixes the clips; the headless game keeps
// the silent one, and its sounds exist only as effects.
class AudioBackend {
public:
    virtual ~AudioBackend();
    // Starts a channel of its own for the clip: one-shots overlap and never cut each other.
    virtual void PlayOneShot(const AudioSource& source, const std::string& clip,
                             const std::filesystem::path& file, float volume) = 0;
    // Cuts every channel the source started.
    virtual void StopAll(const AudioSource& source) = 0;
    // Whether the clips reach a speaker: false when the machine has no audio device, and the
    // settings say so rather than show a sound that cannot be heard.
    virtual bool HasDevice() const { return true; }
};

// The headless game stands in for a phone, which has a speaker; `device` false plays one
// without.
class SilentAudioBackend final : public AudioBackend {
public:
    explicit SilentAudioBackend(bool device = true) : device_(device) {}
    void PlayOneShot(const AudioSource&, const std::string&, const std::filesystem::path&,
                     float) override {}
    void StopAll(const AudioSource&) override {}
    bool HasDevice() const override { return device_; }

private:
    bool device_;
};

// The engine's sound output, which the scene's audio sources are connected to: a clip name is
// looked up in the manifest, recorded as a "sound" effect and handed to the backend.
class AudioOutput {
public:
    AudioOutput(EffectRecorder& effects, const Resources& resources,
                std::shared_ptr<AudioBackend> backend);

    // `op` names the operation that asked for the sound; it is the effect's "op".
    void PlayOneShot(const AudioSource& source, std::string_view op, const std::string& clip,
                     float volume);
    void StopAll(const AudioSource& source);

    AudioBackend& backend() { return *backend_; }

private:
    EffectRecorder& effects_;
    const Resources& resources_;
    std::shared_ptr<AudioBackend> backend_;
};

}  // namespace lumika
