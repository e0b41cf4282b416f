#pragma once

#include <SDL_mixer.h>

#include <map>
#include <string>

#include "platform/Audio.h"

namespace lumika {

// Plays the game's one-shots through SDL_mixer: each on a free channel of its own, so they
// overlap; stopping a source halts every channel.
class SdlAudio final : public AudioBackend {
public:
    // Opens the audio device; when there is none the game stays silent (logged).
    SdlAudio();
    ~SdlAudio() override;

    void PlayOneShot(const AudioSource& source, const std::string& clip,
                     const std::filesystem::path& file, float volume) override;
    void StopAll(const AudioSource& source) override;
    bool HasDevice() const override { return open_; }

private:
    bool open_ = false;
    std::map<std::string, Mix_Chunk*> chunks_;
};

}  // namespace lumika
