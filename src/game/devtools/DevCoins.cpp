#include "game/devtools/DevCoins.h"

#include "state/Wallet.h"

namespace lumika {

namespace {
constexpr int32_t kTesterCoins = 10000;
}  // namespace

void DevCoins::Describe(UnitTable<DevCoins>& table) {
    table.Operation("DEV_Plus1000Coins", &DevCoins::DEV_Plus1000Coins);
}

void DevCoins::DEV_Plus1000Coins() {
    // The balance texts pick it up on their next refresh.
    Wallet(prefs()).Add(kTesterCoins);
}

}  // namespace lumika
