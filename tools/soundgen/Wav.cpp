/*
 * Serializes samples into a complete WAV image in memory, then writes it to disk in one call. The
 * Put helpers append to a shared byte vector, so their call order is the file layout. Either
 * failure throws before the function returns normally.
 */
#include "Wav.h"

#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumika::soundgen {

namespace {

// Shifts make the byte order independent of the host: 44100 (0xAC44) becomes 44 AC.
void Put16(std::vector<char>& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void Put32(std::vector<char>& out, std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
    }
}

// The array type admits only four-character literals; their terminating NUL is not copied.
void PutTag(std::vector<char>& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

void WriteWav(const std::filesystem::path& file, std::span<const std::int16_t> samples,
              std::uint32_t sampleRate) {
    constexpr std::uint16_t kChannels = 1;
    constexpr std::uint16_t kBits = 16;
    constexpr std::uint16_t kBlockAlign = kChannels * kBits / 8;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * kBlockAlign);

    std::vector<char> bytes;
    bytes.reserve(44 + dataBytes);
    PutTag(bytes, "RIFF");
    // Counts what follows this field: the 44-byte header less the 8 bytes so far.
    Put32(bytes, 36 + dataBytes);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    Put32(bytes, 16);  // size of the PCM format chunk
    Put16(bytes, 1);   // PCM
    Put16(bytes, kChannels);
    Put32(bytes, sampleRate);
    Put32(bytes, sampleRate * kBlockAlign);  // bytes per second
    Put16(bytes, kBlockAlign);
    Put16(bytes, kBits);
    PutTag(bytes, "data");
    Put32(bytes, dataBytes);
    for (const std::int16_t s : samples) {
        // The cast keeps the two's complement bits: -2 becomes 0xFFFE, stored FE FF.
        Put16(bytes, static_cast<std::uint16_t>(s));
    }

    std::filesystem::path partial = file;
    partial += ".part";
    {
        // The enclosing block closes the stream before the rename, which Windows can refuse for an
        // open file.
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            throw std::runtime_error("cannot write " + partial.string());
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, file, error);
    if (error) {
        throw std::runtime_error("cannot rename " + partial.string() + " to " + file.string() +
                                 ": " + error.message());
    }
}

}  // namespace lumika::soundgen
