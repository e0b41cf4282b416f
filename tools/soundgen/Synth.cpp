/*
 * Builds sound clips as sums of tones and filtered noise. Each Add mixes into the clip's sample
 * buffer, so sounds may overlap and come in any order. Finish belongs after the last Add, since it
 * fades the ends and scales the whole mix to a loudness; Pcm16 then turns the result into 16-bit
 * samples. Noise is computed from a seed, so the same recipe gives the same samples.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumika::soundgen {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kFadeInSeconds = 0.003;
constexpr double kFadeOutSeconds = 0.008;
// As an amplitude, about 0.891 of full scale.
constexpr double kPeakCeilingDbfs = -1.0;

// Raised-cosine ramp from 0 at x = 0 to 1 at x = 1.
double Ramp(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return 0.5 - 0.5 * std::cos(std::numbers::pi * x);
}

// Takes the phase in radians; each wave repeats after a full turn, which lets Add wrap its phases.
double Shape(Wave wave, double phase) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(phase);
        case Wave::Triangle: {
            // Starts at 0 and rises, like the sine.
            const double x = std::fmod(phase / kTwoPi + 0.75, 1.0);
            // At phase 0, x is 0.75 and the result 0; a quarter turn gives x = 0 and the top, 1;
            // three quarters give x = 0.5 and the bottom, -1.
            return 4.0 * std::abs(x - 0.5) - 1.0;
        }
        case Wave::Soft:
            return std::sin(phase) + std::sin(3.0 * phase) / 6.0 + std::sin(5.0 * phase) / 18.0;
    }
    return 0.0;
}

// Rises over the attack, then falls exponentially towards the sustain level. With sustain 0 and
// decay 0.25 s, about 0.37 is left 0.25 s after the attack. A decayScale below 1 makes a partial
// die sooner.
double Level(const Envelope& env, double t, double length, double decayScale) {
    double level = 0.0;
    if (t < env.attack) {
        level = Ramp(t / env.attack);
    } else {
        // The floor keeps a zero decay from dividing by zero.
        const double decay = std::max(env.decay * decayScale, 1e-4);
        level = env.sustain + (1.0 - env.sustain) * std::exp(-(t - env.attack) / decay);
    }
    const double untilEnd = length - t;
    if (env.release > 0.0 && untilEnd < env.release) {
        // Multiplies whatever level was reached, so the tone ends near zero even if the sustain is
        // high or the attack unfinished.
        level *= Ramp(untilEnd / env.release);
    }
    return level;
}

}  // namespace

Clip::Clip(double seconds) : samples_(static_cast<size_t>(std::lround(seconds * kSampleRate))) {}

void Clip::Add(const Tone& tone) {
    const auto first = static_cast<long>(std::lround(tone.start * kSampleRate));
    const auto count = static_cast<long>(std::lround(tone.length * kSampleRate));
    // The logarithm of the pitch ratio, so the glide covers equal intervals in equal times: 600 to
    // 300 Hz passes 424 Hz halfway. A freqEnd of 0 holds the pitch.
    const double glide = tone.freqEnd > 0.0 ? std::log(tone.freqEnd / tone.freq) : 0.0;
    // An empty list means one default Partial, not silence.
    const std::vector<Partial> partials =
        tone.partials.empty() ? std::vector<Partial>{Partial{}} : tone.partials;
    std::vector<double> phases(partials.size(), 0.0);
    for (long i = 0; i < count; ++i) {
        const long at = first + i;
        // The clip never grows: what falls outside it is cut.
        if (at < 0 || at >= static_cast<long>(samples_.size())) {
            continue;
        }
        const double t = static_cast<double>(i) / kSampleRate;
        double freq = tone.freq * std::exp(glide * t / tone.length);
        if (tone.vibratoDepth > 0.0) {
            freq *= 1.0 + tone.vibratoDepth * std::sin(kTwoPi * tone.vibratoHz * t);
        }
        double value = 0.0;
        for (size_t p = 0; p < partials.size(); ++p) {
            const Partial& partial = partials[p];
            value += partial.gain * Shape(tone.wave, phases[p]) *
                     Level(tone.env, t, tone.length, partial.decayScale);
            // The phase is summed step by step, because computing it from the current frequency
            // and time would make it jump as the pitch moves.
            phases[p] = std::fmod(phases[p] + kTwoPi * freq * partial.ratio / kSampleRate, kTwoPi);
        }
        samples_[static_cast<size_t>(at)] += tone.gain * value;
    }
}

void Clip::Add(const Whoosh& whoosh) {
    Noise noise(whoosh.seed);
    const auto first = static_cast<long>(std::lround(whoosh.start * kSampleRate));
    const auto count = static_cast<long>(std::lround(whoosh.length * kSampleRate));
    // Two cascaded state-variable band-pass filters (trapezoidal form, stable at any cutoff).
    double s1[2] = {0.0, 0.0};
    double s2[2] = {0.0, 0.0};
    const double k = 1.0 / whoosh.q;
    for (long i = 0; i < count; ++i) {
        const long at = first + i;
        const double x = static_cast<double>(i) / static_cast<double>(count);
        // Both halves glide by ratio and meet at peakHz. From 300 to 3500 and on to 700 Hz with
        // the peak at 0.4, x = 0.2 gives about 1025 Hz and x = 0.7 about 1565 Hz.
        double centre = 0.0;
        if (x < whoosh.peakAt) {
            centre = whoosh.fromHz * std::pow(whoosh.peakHz / whoosh.fromHz, x / whoosh.peakAt);
        } else {
            centre = whoosh.peakHz * std::pow(whoosh.toHz / whoosh.peakHz,
                                              (x - whoosh.peakAt) / (1.0 - whoosh.peakAt));
        }
        // The centre must stay below half the sample rate, where the tangent runs to infinity.
        const double g = std::tan(std::numbers::pi * centre / kSampleRate);
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        double value = noise.Bipolar();
        for (int stage = 0; stage < 2; ++stage) {
            const double v1 = a1 * s1[stage] + a2 * (value - s2[stage]);
            const double v2 = s2[stage] + g * v1;
            s1[stage] = 2.0 * v1 - s1[stage];
            s2[stage] = 2.0 * v2 - s2[stage];
            value = k * v1;  // unity gain at the centre
        }
        // Swell to the peak, then fade: sin² over the whole length, skewed towards the peak.
        const double swell =
            x < whoosh.peakAt ? Ramp(x / whoosh.peakAt) : Ramp((1.0 - x) / (1.0 - whoosh.peakAt));
        // Only the write is guarded: noise and filters also run for samples outside the clip, so
        // the part inside does not depend on where it is cut.
        if (at >= 0 && at < static_cast<long>(samples_.size())) {
            samples_[static_cast<size_t>(at)] += whoosh.gain * swell * value;
        }
    }
}

// The mean power of the loudest window, in decibels.
double Loudness(const std::vector<double>& samples) {
    const auto window = static_cast<size_t>(kLoudnessWindowSeconds * kSampleRate);
    double loudest = 0.0;
    // Windows half overlapping, so a burst between two of them is still measured whole.
    for (size_t at = 0; at < samples.size(); at += window / 2) {
        const size_t end = std::min(samples.size(), at + window);
        double energy = 0.0;
        for (size_t i = at; i < end; ++i) {
            energy += samples[i] * samples[i];
        }
        // Divides by the full window even when fewer samples are left, so short sounds measure
        // quieter: a steady 1.0 lasting half a window gives about -3 dB.
        loudest = std::max(loudest, energy / static_cast<double>(window));
        if (end == samples.size()) {
            break;
        }
    }
    // A fixed floor for silence, whose logarithm would be minus infinity.
    return loudest > 0.0 ? 10.0 * std::log10(loudest) : -120.0;
}

// The fades come first, so that the peak and loudness are measured on the samples that are kept.
void Clip::Finish(double loudnessDbfs) {
    const size_t n = samples_.size();
    const auto fadeIn = static_cast<size_t>(kFadeInSeconds * kSampleRate);
    const auto fadeOut = static_cast<size_t>(kFadeOutSeconds * kSampleRate);
    for (size_t i = 0; i < n; ++i) {
        if (i < fadeIn) {
            samples_[i] *= Ramp(static_cast<double>(i) / static_cast<double>(fadeIn));
        }
        const size_t fromEnd = n - 1 - i;
        if (fromEnd < fadeOut) {
            samples_[i] *= Ramp(static_cast<double>(fromEnd) / static_cast<double>(fadeOut));
        }
    }
    double peak = 0.0;
    for (const double s : samples_) {
        peak = std::max(peak, std::abs(s));
    }
    // A silent clip stays as it is; the scale below would divide by its zero peak.
    if (peak <= 0.0) {
        return;
    }
    // The loudness asked for, unless that would take the peak past the ceiling.
    const double scale = std::min(std::pow(10.0, (loudnessDbfs - Loudness(samples_)) / 20.0),
                                  std::pow(10.0, kPeakCeilingDbfs / 20.0) / peak);
    for (double& s : samples_) {
        s *= scale;
    }
}

std::vector<std::int16_t> Clip::Pcm16() const {
    std::vector<std::int16_t> out;
    out.reserve(samples_.size());
    for (const double s : samples_) {
        // The clamp bounds the result to ±32767, so the cast cannot overflow.
        const double scaled = std::clamp(s, -1.0, 1.0) * 32767.0;
        out.push_back(static_cast<std::int16_t>(std::lround(scaled)));
    }
    return out;
}

// A xorshift generator: each step works on the result of the one before. The state must not be 0,
// which would yield 0 forever.
std::uint32_t Noise::Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
}

// Divides by 2 to the 32nd, so the result is at least 0 and always below 1; callers may scale it
// to an index.
double Noise::Unit() {
    return static_cast<double>(Next()) / 4294967296.0;
}

double Noise::Bipolar() {
    return 2.0 * Unit() - 1.0;
}

}  // namespace lumika::soundgen
