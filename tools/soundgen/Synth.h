#pragma once

#include <cstdint>
#include <vector>

namespace lumika::soundgen {

inline constexpr int kSampleRate = 44100;

enum class Wave {
    Sine,
    Triangle,
    // A sine with a little of its odd overtones: rounder than a square, brighter than a sine.
    Soft,
};

// Attack rises smoothly (a raised cosine) to 1; the level then falls exponentially towards
// `sustain` with the time constant `decay`; the last `release` seconds fade the note out.
struct Envelope {
    double attack = 0.003;
    double decay = 0.05;
    double sustain = 0.0;
    double release = 0.02;
};

// One overtone of a note: frequency ratio to the fundamental, its level, and how much faster
// (> 1) or slower (< 1) than the fundamental it dies away.
struct Partial {
    double ratio = 1.0;
    double gain = 1.0;
    double decayScale = 1.0;
};

struct Tone {
    double start = 0.0;    // seconds into the clip
    double length = 0.1;   // seconds, release included
    double freq = 440.0;   // Hz at the start
    double freqEnd = 0.0;  // Hz at the end, gliding exponentially; 0 keeps the pitch
    double gain = 1.0;
    Wave wave = Wave::Sine;
    Envelope env;
    std::vector<Partial> partials;  // none: the fundamental alone
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  // fraction of the frequency
};

// Band-passed white noise whose centre frequency sweeps from `fromHz` up to `peakHz` at
// `peakAt` (a fraction of the length) and back down to `toHz`; the level swells and fades.
struct Whoosh {
    double start = 0.0;
    double length = 0.5;
    double fromHz = 300.0;
    double peakHz = 3000.0;
    double toHz = 600.0;
    double peakAt = 0.5;
    double q = 1.2;
    double gain = 1.0;
    std::uint32_t seed = 1;
};

// How loud a clip sounds: the energy of its loudest 50 ms, in dB of full scale (a full-scale
// sine is -3). Short clips are heard as their loudest moment, so that, not the peak or the
// average over the clip, is what the mix levels.
inline constexpr double kLoudnessWindowSeconds = 0.05;
double Loudness(const std::vector<double>& samples);

// A mono clip being mixed in floating point.
class Clip {
public:
    explicit Clip(double seconds);

    void Add(const Tone& tone);
    void Add(const Whoosh& whoosh);

    // Fades the first and last few milliseconds, then scales the clip to `loudnessDbfs` (see
    // Loudness), never past a peak of -1 dBFS.
    void Finish(double loudnessDbfs);
    // 16-bit samples of the finished clip.
    std::vector<std::int16_t> Pcm16() const;

    double Seconds() const { return static_cast<double>(samples_.size()) / kSampleRate; }

private:
    std::vector<double> samples_;
};

// A small deterministic generator (xorshift32); the same seed gives the same clip everywhere.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
    std::uint32_t Next();
    // Uniform in [-1, 1).
    double Bipolar();
    // Uniform in [0, 1).
    double Unit();

private:
    std::uint32_t state_;
};

}  // namespace lumika::soundgen
