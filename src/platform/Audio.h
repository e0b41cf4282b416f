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
};

class SilentAudioBackend final : public AudioBackend {
public:
    void PlayOneShot(const AudioSource&, const std::string&, const std::filesystem::path&,
                     float) override {}
    void StopAll(const AudioSource&) override {}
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
