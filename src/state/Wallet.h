#pragma once

#include <cstdint>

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

}  // namespace lumika
