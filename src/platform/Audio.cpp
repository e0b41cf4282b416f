#include "platform/Audio.h"

#include <charconv>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/Effects.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace lumika {

namespace {

// The float's own shortest form, so a volume of 0.7f reads 0.7 and not 0.699999988079071.
nlohmann::json ShortestNumber(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc()
               ? nlohmann::json(std::strtod(std::string(buffer, end).c_str(), nullptr))
               : nlohmann::json(static_cast<double>(value));
}

}  // namespace

AudioBackend::~AudioBackend() = default;

AudioOutput::AudioOutput(EffectRecorder& effects, const Resources& resources,
                         std::shared_ptr<AudioBackend> backend)
    : effects_(effects),
      resources_(resources),
      backend_(backend ? std::move(backend) : std::make_shared<SilentAudioBackend>()) {}

void AudioOutput::PlayOneShot(const AudioSource& source, std::string_view op,
                              const std::string& clip, float volume) {
    const auto file = resources_.ClipFile(clip);
    if (!file) {
        // Scene and --set values are checked at load; this is a value a test set later.
        Log::Line("sound " + std::string(op) + ": no clip \"" + clip + "\" in the manifest");
        return;
    }
    effects_.Record(
        {"sound", {{"op", std::string(op)}, {"clip", clip}, {"volume", ShortestNumber(volume)}}});
    backend_->PlayOneShot(source, clip, *file, volume);
}

void AudioOutput::StopAll(const AudioSource& source) {
    backend_->StopAll(source);
}

}  // namespace lumika
