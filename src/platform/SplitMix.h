#pragma once

#include <cstdint>

namespace lumika {

// SplitMix64: the same numbers with every standard library, so a seed repeats a run anywhere.
// The tools' generator (the kill test, the fuzzer, the economy simulator); the game has Random.
class SplitMix {
public:
    explicit SplitMix(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // 0 … n−1.
    uint64_t Below(uint64_t n) { return n == 0 ? 0 : Next() % n; }
    int64_t Between(int64_t lo, int64_t hi) {
        return lo + static_cast<int64_t>(Below(static_cast<uint64_t>(hi - lo + 1)));
    }
    double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
    bool Chance(double p) { return Unit() < p; }

private:
    uint64_t state_;
};

}  // namespace lumika
