// The one-time move of an earlier version's saved variables into Prefs.
#include <optional>
#include <string>

#include "game/BoardKeys.h"
#include "game/LevelVariables.h"
#include "platform/Engine.h"

namespace lumika {

namespace {

const char* BoolText(bool value) {
    return value ? "true" : "false";
}

// Writes the legacy value when the old store has one, else the fresh-install value when there
// is one, else nothing: a store missing a name must not leave the player without a level.
void CopyInt(Prefs& prefs, const GraphVariables& legacy, const char* key,
             std::optional<int32_t> fallback) {
    if (auto value = legacy.GetInt(key)) {
        prefs.SetInt(key, *value);
    } else if (fallback) {
        prefs.SetInt(key, *fallback);
    }
}

void CopyBool(Prefs& prefs, const GraphVariables& legacy, const char* key,
              std::optional<bool> fallback) {
    if (auto value = legacy.GetBool(key)) {
        prefs.SetString(key, BoolText(*value));
    } else if (fallback) {
        prefs.SetString(key, BoolText(*fallback));
    }
}

// The tutorials and the level each starts on (0: any level). A booster stays locked until its
// tutorial has been played, and a tutorial starts only on its own level.
struct Tutorial {
    const char* key;
    int32_t level;
};
constexpr Tutorial kTutorials[] = {
    {"IsTutorInputCompleted", 1},
    {"IsTutorRevealCompleted", 4},
    {"IsTutorRemoveBoosterCompleted", 9},
    {"IsTutorRemoveLetterCompleted", 0},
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

void ResetBoard(Prefs& prefs) {
    ResetOptionsAndAnswerSlots(prefs);
    prefs.SetString("IsLevelCompleted", "false");
    for (int i = 1; i <= 4; ++i) {
        prefs.SetString("Revealed" + std::to_string(i) + "Letter", "false");
    }
}

void WriteFreshInstall(Prefs& prefs, const GraphVariables& legacy) {
    prefs.SetString("NoCodeDataMigrated", "true");
    prefs.SetInt("LevelNumberSaved", 1);
    prefs.SetString("LevelVariablesSet", "false");
    prefs.SetInt("BalanceCoins", 300);
    prefs.SetInt("FreeRevealBoosterLeft", 2);
    prefs.SetInt("FreeRemoveBoosterLeft", 2);
    prefs.SetString("IsRemoveBoosterUsed", "false");
    // A tutorial starts only on "false", so a flag the old store lacks is written "false".
    CopyBool(prefs, legacy, "IsTutorInputCompleted", false);
    prefs.SetString("IsTutorRevealCompleted", "false");
    prefs.SetString("IsTutorRemoveBoosterCompleted", "false");
    CopyBool(prefs, legacy, "IsTutorRemoveLetterCompleted", false);
    prefs.SetString("Sounds", "true");
    prefs.SetInt("NumWelcomeBack", 0);
    ResetBoard(prefs);
}

void WriteLegacyUpgrade(Prefs& prefs, const GraphVariables& legacy) {
    prefs.SetString("NoCodeDataMigrated", "true");
    const int32_t level = legacy.GetInt("LevelNumberSaved").value_or(1);
    prefs.SetInt("LevelNumberSaved", level);
    prefs.SetString("LevelVariablesSet", "false");
    CopyInt(prefs, legacy, "BalanceCoins", 300);
    CopyInt(prefs, legacy, "FreeRevealBoosterLeft", 2);
    CopyInt(prefs, legacy, "FreeRemoveBoosterLeft", 2);
    CopyBool(prefs, legacy, "IsRemoveBoosterUsed", false);
    CopyTutorials(prefs, legacy, level);
    CopyBool(prefs, legacy, "Sounds", true);
    CopyInt(prefs, legacy, "ad_rewarded_viewed", std::nullopt);
    ResetBoard(prefs);
}

}  // namespace

void LevelVariables::MigrateLegacyData() {
    Prefs& store = prefs();
    const GraphVariables& legacy = engine().graphVariables();
    const bool migrated = store.GetString("NoCodeDataMigrated", "false") == "true";
    if (migrated) {
        return;
    }
    const bool neverPlayed =
        legacy.GetInt("LevelNumberSaved") == 1 && legacy.GetInt("BalanceCoins") == 300;
    if (!store.HasKey("LevelNumberSaved") && neverPlayed) {
        WriteFreshInstall(store, legacy);
    } else {
        WriteLegacyUpgrade(store, legacy);
    }
}

}  // namespace lumika
