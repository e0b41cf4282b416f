#include "game/level/LegacyMigration.h"

#include <optional>
#include <string>

#include "platform/Engine.h"
#include "state/BoardResets.h"
#include "state/LegacyStoreOf.h"
#include "state/SavedKeys.h"

namespace lumika {

namespace {

// Writes the legacy value when the old store has one, else the fresh-install value when there
// is one, else nothing: a store missing a name must not leave the player without a level.
// The old store used the same names as the save store.
void CopyInt(Prefs& prefs, const GraphVariables& legacy, const IntKey& key,
             std::optional<int32_t> fallback) {
    if (auto value = legacy.GetInt(key.name)) {
        key.Set(prefs, *value);
    } else if (fallback) {
        key.Set(prefs, *fallback);
    }
}

void CopyBool(Prefs& prefs, const GraphVariables& legacy, const FlagKey& key,
              std::optional<bool> fallback) {
    if (auto value = legacy.GetBool(key.name)) {
        key.Set(prefs, *value);
    } else if (fallback) {
        key.Set(prefs, *fallback);
    }
}

// The tutorials and the level each starts on (0: any level). A booster stays locked until its
// tutorial has been played, and a tutorial starts only on its own level.
struct Tutorial {
    FlagKey key;
    int32_t level;
};
constexpr Tutorial kTutorials[] = {
    {keys::IsTutorInputCompleted, 1},
    {keys::IsTutorRevealCompleted, 4},
    {keys::IsTutorRemoveBoosterCompleted, 9},
    {keys::IsTutorRemoveLetterCompleted, 0},
};

// Every tutorial flag is written. One the old store lacks counts as played once the player is
// past its level: it could never start again, and its booster would stay locked for good.
// Otherwise it is "false" and the tutorial still shows.
void CopyTutorials(Prefs& prefs, const GraphVariables& legacy, int32_t level) {
    for (const Tutorial& tutorial : kTutorials) {
        const bool passed = tutorial.level > 0 && level > tutorial.level;
        CopyBool(prefs, legacy, tutorial.key, passed);
    }
}

void WriteFreshInstall(Prefs& prefs, const GraphVariables& legacy) {
    keys::NoCodeDataMigrated.Set(prefs, true);
    keys::LevelNumberSaved.Set(prefs, 1);
    keys::LevelVariablesSet.Set(prefs, false);
    keys::BalanceCoins.Set(prefs, 300);
    keys::FreeRevealBoosterLeft.Set(prefs, 2);
    keys::FreeRemoveBoosterLeft.Set(prefs, 2);
    keys::IsRemoveBoosterUsed.Set(prefs, false);
    // A tutorial starts only on "false", so a flag the old store lacks is written "false".
    CopyBool(prefs, legacy, keys::IsTutorInputCompleted, false);
    keys::IsTutorRevealCompleted.Set(prefs, false);
    keys::IsTutorRemoveBoosterCompleted.Set(prefs, false);
    CopyBool(prefs, legacy, keys::IsTutorRemoveLetterCompleted, false);
    keys::Sounds.Set(prefs, true);
    keys::NumWelcomeBack.Set(prefs, 0);
    ResetBoardForMigration(prefs);
}

void WriteLegacyUpgrade(Prefs& prefs, const GraphVariables& legacy) {
    keys::NoCodeDataMigrated.Set(prefs, true);
    const int32_t level = legacy.GetInt(keys::LevelNumberSaved.name).value_or(1);
    keys::LevelNumberSaved.Set(prefs, level);
    keys::LevelVariablesSet.Set(prefs, false);
    CopyInt(prefs, legacy, keys::BalanceCoins, 300);
    CopyInt(prefs, legacy, keys::FreeRevealBoosterLeft, 2);
    CopyInt(prefs, legacy, keys::FreeRemoveBoosterLeft, 2);
    CopyBool(prefs, legacy, keys::IsRemoveBoosterUsed, false);
    CopyTutorials(prefs, legacy, level);
    CopyBool(prefs, legacy, keys::Sounds, true);
    CopyInt(prefs, legacy, keys::ad_rewarded_viewed, std::nullopt);
    ResetBoardForMigration(prefs);
}

}  // namespace

void LegacyMigration::MigrateLegacyData() {
    Prefs& store = prefs();
    const GraphVariables& legacy = LegacyStoreOf(engine());
    if (keys::NoCodeDataMigrated.IsTrue(store)) {
        return;
    }
    const bool neverPlayed = legacy.GetInt(keys::LevelNumberSaved.name) == 1 &&
                             legacy.GetInt(keys::BalanceCoins.name) == 300;
    if (!keys::LevelNumberSaved.Exists(store) && neverPlayed) {
        WriteFreshInstall(store, legacy);
    } else {
        WriteLegacyUpgrade(store, legacy);
    }
}

}  // namespace lumika
