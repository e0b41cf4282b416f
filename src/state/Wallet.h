#pragma once

#include <cstdint>
#include <optional>

#include "platform/Sequence.h"

namespace lumika {

class Prefs;

// The coin balance ("BalanceCoins"). Every change reads, changes and writes it at once, so
// count-ups, purchases and gifts running side by side all add up.
class Wallet {
public:
    explicit Wallet(Prefs& prefs) : prefs_(&prefs) {}

    int32_t Balance() const;
    // Stops at the 32-bit limits instead of wrapping round. A balance saved as text counts as
    // 0, as every reader sees it; what it held is logged before it is replaced.
    void Add(int32_t coins);
    // Takes the price when the balance covers it; otherwise changes nothing and says so.
    bool Spend(int32_t price);

private:
    Prefs* prefs_;
};

// How a count-up pays an amount: `parts` equal integer parts, each followed by a wait, then
// (when `payRemainder`) the rest of the division, followed by `waitAfterRemainder` if any.
struct CountUpPlan {
    int32_t amount = 0;
    int parts = 4;
    double waitAfterPart = 0.1;
    bool payRemainder = true;
    std::optional<double> waitAfterRemainder;
};

// Pays the plan into the wallet step by step on the frame loop. Each step re-reads the
// balance, so coins added or spent in between stay counted.
Sequence CountUpCoins(Wallet wallet, CountUpPlan plan);

}  // namespace lumika
