#include "Clips.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace lumika::soundgen {

namespace {

// Equal-tempered pitches, Hz.
constexpr double kC4 = 261.63;
constexpr double kE4 = 329.63;
constexpr double kG4 = 392.00;
constexpr double kBb3 = 233.08;
constexpr double kEb4 = 311.13;
constexpr double kC5 = 523.25;
constexpr double kE5 = 659.26;
constexpr double kG5 = 783.99;
constexpr double kA5 = 880.00;
constexpr double kB5 = 987.77;
constexpr double kC6 = 1046.50;
constexpr double kD6 = 1174.66;
constexpr double kE6 = 1318.51;
constexpr double kG6 = 1567.98;
constexpr double kA6 = 1760.00;
constexpr double kB6 = 1975.53;
constexpr double kC7 = 2093.00;

// A struck note that rings out: harmonic overtones that die away faster than the fundamental.
Tone Bell(double start, double freq, double length, double decay, double gain) {
    Tone t;
    t.start = start;
    t.length = length;
    t.freq = freq;
    t.gain = gain;
    t.env = {.attack = 0.003, .decay = decay, .sustain = 0.0, .release = length * 0.3};
    t.partials = {{1.0, 1.0, 1.0}, {2.0, 0.28, 0.55}, {4.0, 0.07, 0.3}};
    return t;
}

// A coin: a short bright note whose third partial makes it glint.
Tone Ting(double start, double freq, double length, double decay, double gain) {
    Tone t;
    t.start = start;
    t.length = length;
    t.freq = freq;
    t.gain = gain;
    t.env = {.attack = 0.002, .decay = decay, .sustain = 0.0, .release = length * 0.3};
    t.partials = {{1.0, 1.0, 1.0}, {3.0, 0.3, 0.45}};
    return t;
}

// A tap: a sine blip that drops a little in pitch, with a fast attack and a quick decay.
Tone Blip(double from, double to, double length, double decay) {
    Tone t;
    t.length = length;
    t.freq = from;
    t.freqEnd = to;
    t.env = {.attack = 0.0015, .decay = decay, .sustain = 0.0, .release = 0.02};
    t.partials = {{1.0, 1.0, 1.0}, {2.0, 0.18, 0.5}};
    return t;
}

Clip OptionLetterClick() {
    Clip clip(0.09);
    clip.Add(Blip(kC6, kA5, 0.09, 0.018));
    return clip;
}

Clip AnswerLetterClick() {
    Clip clip(0.09);
    clip.Add(Blip(740.0, 620.0, 0.09, 0.022));
    return clip;
}

Clip OdinaryClick() {
    Clip clip(0.06);
    Tone body = Blip(520.0, 440.0, 0.06, 0.011);
    body.partials.clear();
    clip.Add(body);
    Tone tick;
    tick.length = 0.03;
    tick.freq = 1500.0;
    tick.gain = 0.45;
    tick.wave = Wave::Triangle;
    tick.env = {.attack = 0.0008, .decay = 0.005, .sustain = 0.0, .release = 0.01};
    clip.Add(tick);
    return clip;
}

Clip RewardIncreasedNumber() {
    Clip clip(0.1);
    clip.Add(Blip(kG6, kA6, 0.1, 0.025));
    return clip;
}

// A low soft buzz falling a fourth: each note doubled a few hertz apart so it beats.
Clip WrongWordEntered() {
    Clip clip(0.5);
    const auto buzz = [](double start, double length, double freq, double freqEnd) {
        Tone t;
        t.start = start;
        t.length = length;
        t.freq = freq;
        t.freqEnd = freqEnd;
        t.wave = Wave::Soft;
        t.env = {.attack = 0.01, .decay = 0.12, .sustain = 0.35, .release = length * 0.35};
        t.partials = {{1.0, 1.0, 1.0}, {1.014, 0.5, 1.0}};
        return t;
    };
    clip.Add(buzz(0.0, 0.2, kEb4, 0.0));
    clip.Add(buzz(0.19, 0.31, kBb3, 220.0));
    return clip;
}

// C major rising to the octave, then two sparkles on top.
Clip WinScreenOpening() {
    constexpr double kLength = 1.3;
    Clip clip(kLength);
    const std::array<double, 4> notes = {kC5, kE5, kG5, kC6};
    for (size_t i = 0; i < notes.size(); ++i) {
        const double start = 0.08 * static_cast<double>(i);
        const double decay = i + 1 == notes.size() ? 0.45 : 0.25;
        clip.Add(Bell(start, notes[i], kLength - start, decay, 0.6));
    }
    clip.Add(Ting(0.36, kE6 * 2.0, 0.4, 0.12, 0.18));
    clip.Add(Ting(0.43, kG6 * 2.0, 0.4, 0.12, 0.15));
    return clip;
}

Clip PlusCoins() {
    Clip clip(0.45);
    clip.Add(Ting(0.0, kB5, 0.09, 0.03, 0.8));
    clip.Add(Ting(0.07, kE6, 0.38, 0.12, 1.0));
    return clip;
}

Clip PlusCoinsNoDealy() {
    Clip clip(0.4);
    clip.Add(Ting(0.0, kC6, 0.07, 0.025, 0.8));
    clip.Add(Ting(0.055, kG6, 0.345, 0.1, 1.0));
    return clip;
}

// Three small coins landing one after another.
Clip CoinsAppearedLittle() {
    Clip clip(0.35);
    const std::array<double, 3> notes = {kE6, kG6, kB6};
    for (size_t i = 0; i < notes.size(); ++i) {
        const double start = 0.05 * static_cast<double>(i);
        clip.Add(Ting(start, notes[i], 0.35 - start, 0.05, 1.0 - 0.15 * static_cast<double>(i)));
    }
    return clip;
}

// A rising scatter of tiny high pings over a soft shimmering glide.
Clip RevealBoosterUsed() {
    constexpr double kLength = 0.9;
    Clip clip(kLength);
    Tone pad;
    pad.length = kLength;
    pad.freq = kG5;
    pad.freqEnd = kG6;
    pad.gain = 0.22;
    pad.env = {.attack = 0.12, .decay = 0.4, .sustain = 0.3, .release = 0.35};
    pad.vibratoHz = 7.0;
    pad.vibratoDepth = 0.004;
    clip.Add(pad);

    // A major pentatonic over two octaves.
    const std::array<double, 10> scale = {kG6,     kA6,    kB6,     2349.32, 2637.02,
                                          3135.96, 3520.0, 3951.07, 4698.64, 5274.04};
    Noise noise(0x5EED0001u);
    constexpr int kPings = 14;
    for (int i = 0; i < kPings; ++i) {
        const double start = 0.045 * i + 0.015 * noise.Unit();
        const auto step = static_cast<size_t>(i / 2 + static_cast<int>(noise.Unit() * 3.0));
        const double freq = scale[std::min(step, scale.size() - 1)];
        const double length = std::min(0.25, kLength - start);
        Tone ping = Ting(start, freq, length, 0.05, 0.5 - 0.02 * i);
        ping.partials.clear();
        clip.Add(ping);
    }
    return clip;
}

// A whoosh: band-passed noise sweeping up and back down, and a soft pop as it leaves.
Clip RemovelBoosterUsed() {
    constexpr double kLength = 0.55;
    Clip clip(kLength);
    clip.Add(Whoosh{.start = 0.0,
                    .length = kLength,
                    .fromHz = 300.0,
                    .peakHz = 3500.0,
                    .toHz = 700.0,
                    .peakAt = 0.4,
                    .q = 1.5,
                    .gain = 1.0,
                    .seed = 0x5EED0002u});
    Tone pop = Blip(600.0, 300.0, 0.15, 0.03);
    pop.start = 0.3;
    pop.gain = 0.2;
    clip.Add(pop);
    return clip;
}

// Gentle chimes for the two popups: the shop rises a fifth, the connection notice falls one.
Clip ShowPopupShop() {
    Clip clip(0.6);
    clip.Add(Bell(0.0, kG5, 0.6, 0.18, 0.7));
    clip.Add(Bell(0.09, kD6, 0.51, 0.28, 0.8));
    return clip;
}

Clip ShowPopupConnection() {
    Clip clip(0.65);
    clip.Add(Bell(0.0, kA5, 0.65, 0.2, 0.8));
    clip.Add(Bell(0.12, kE5, 0.53, 0.3, 0.8));
    return clip;
}

// A warm C major chord, strummed, each voice doubled slightly sharp so it glows.
Clip WelcomeBack() {
    constexpr double kLength = 1.4;
    Clip clip(kLength);
    const std::array<double, 4> voices = {kC4, kE4, kG4, kC5};
    for (size_t i = 0; i < voices.size(); ++i) {
        Tone t;
        t.start = 0.05 * static_cast<double>(i);
        t.length = kLength - t.start;
        t.freq = voices[i];
        t.gain = i + 1 == voices.size() ? 0.45 : 0.7;
        t.env = {.attack = 0.04, .decay = 0.6, .sustain = 0.35, .release = 0.4};
        t.partials = {{1.0, 1.0, 1.0}, {1.003, 0.4, 1.0}, {2.0, 0.3, 0.7}, {3.0, 0.1, 0.5}};
        clip.Add(t);
    }
    return clip;
}

// The mix, loudest first: the win and the gift are the moments of the game; coins counting in
// come next, then what a booster or a popup does, the wrong answer's buzz (heard often, so it
// must not startle) and, well under all of them, the clicks that answer every tap.
constexpr double kMoment = -11;
constexpr double kCoins = -14;
constexpr double kAction = -17;
constexpr double kWrong = -18;
constexpr double kTick = -22;
constexpr double kClick = -25;

constexpr std::array<ClipRecipe, 14> kRecipes = {{
    {"OptionLetterClick", &OptionLetterClick, kClick},
    {"AnswerLetterClick", &AnswerLetterClick, kClick},
    {"RevealBoosterUsed", &RevealBoosterUsed, kAction},
    {"RemovelBoosterUsed", &RemovelBoosterUsed, kAction},
    {"WrongWordEntered", &WrongWordEntered, kWrong},
    {"WinScreenOpening", &WinScreenOpening, kMoment},
    {"OdinaryClick", &OdinaryClick, kClick},
    {"PlusCoins", &PlusCoins, kCoins},
    {"PlusCoinsNoDealy", &PlusCoinsNoDealy, kCoins},
    {"ShowPopupShop", &ShowPopupShop, kAction},
    {"ShowPopupConnection", &ShowPopupConnection, kAction},
    {"RewardIncreasedNumber", &RewardIncreasedNumber, kTick},
    {"WelcomeBack", &WelcomeBack, kMoment},
    {"CoinsAppearedLittle", &CoinsAppearedLittle, kCoins},
}};

}  // namespace

std::span<const ClipRecipe> Recipes() {
    return kRecipes;
}

}  // namespace lumika::soundgen
