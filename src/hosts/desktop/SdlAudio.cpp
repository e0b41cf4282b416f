#include "hosts/desktop/SdlAudio.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace lumika {

namespace {

// Sends the standard error to /dev/null while it lives. alsa-lib writes its diagnostics there
// itself while SDL looks for a device; without one (a virtual display, a container) that is
// eight lines of noise before the one clear line the game logs.
class QuietStandardError {
public:
    QuietStandardError() : saved_(::dup(STDERR_FILENO)) {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && null >= 0) {
            ::dup2(null, STDERR_FILENO);
        }
        if (null >= 0) {
            ::close(null);
        }
    }
    ~QuietStandardError() {
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
        }
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_;
};

bool OpenAudio() {
    const QuietStandardError quiet;
    return Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
}

}  // namespace

SdlAudio::SdlAudio() {
    if (!OpenAudio()) {
        Log::Line(std::string("no audio device, the game is silent: ") + Mix_GetError());
        return;
    }
    Mix_AllocateChannels(16);
    open_ = true;
}

SdlAudio::~SdlAudio() {
    if (!open_) {
        return;
    }
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : chunks_) {
        if (chunk != nullptr)
            Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
}

void SdlAudio::PlayOneShot(const AudioSource&, const std::string& clip,
                           const std::filesystem::path& file, float volume) {
    if (!open_) {
        return;
    }
    auto it = chunks_.find(file.string());
    if (it == chunks_.end()) {
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        if (chunk == nullptr) {
            Log::Line("sound " + clip + " cannot be loaded from " + file.string());
        }
        it = chunks_.emplace(file.string(), chunk).first;
    }
    if (it->second == nullptr) {
        return;
    }
    // Each clip always plays at its operation's volume, so the chunk can carry it.
    Mix_VolumeChunk(it->second,
                    static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    Mix_PlayChannel(-1, it->second, 0);
}

void SdlAudio::StopAll(const AudioSource&) {
    if (open_) {
        Mix_HaltChannel(-1);
    }
}

}  // namespace lumika
