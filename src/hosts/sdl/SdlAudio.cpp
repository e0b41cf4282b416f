/*
 * Plays clips through SDL_mixer, loading each file on its first play and keeping it until the
 * destructor. Without an audio device open_ stays false and the methods do nothing.
 */
#include "hosts/sdl/SdlAudio.h"

#include <algorithm>
#include <cmath>

#include "platform/Log.h"

namespace lumika {

SdlAudio::SdlAudio() {
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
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
    // Playback stops before the chunks are freed, since a playing channel still reads its chunk.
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
        // A failed load is stored as null, so it is logged once and not tried again.
        it = chunks_.emplace(file.string(), chunk).first;
    }
    if (it->second == nullptr) {
        return;
    }
    // Each clip always plays at its operation's volume, so the chunk can carry it.
    Mix_VolumeChunk(it->second,
                    static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // -1 takes a free channel; with all 16 busy the sound is dropped.
    Mix_PlayChannel(-1, it->second, 0);
}

// The source is ignored: every channel stops.
void SdlAudio::StopAll(const AudioSource&) {
    if (open_) {
        Mix_HaltChannel(-1);
    }
}

}  // namespace lumika
