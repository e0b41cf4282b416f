#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace lumika::soundgen {

// Writes a RIFF/WAVE file, 16-bit PCM mono at `sampleRate`: the 44-byte header, then the
// samples little-endian. The file is written beside its name and renamed over it, so a reader
// never sees half a clip. Throws std::runtime_error when the file cannot be written.
void WriteWav(const std::filesystem::path& file, std::span<const std::int16_t> samples,
              std::uint32_t sampleRate);

}  // namespace lumika::soundgen
