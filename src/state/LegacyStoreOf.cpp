/*
 * Chooses where legacy variables are read from: the engine's store when it has one, otherwise a
 * fixed set of starting values. Callers get a const reference either way and need not know which
 * one it is.
 */
#include "state/LegacyStoreOf.h"

#include "platform/Engine.h"
#include "state/SavedKeys.h"

namespace lumika {

const GraphVariables& NeverPlayedLegacyStore() {
    // The lambda runs on the first call only, once even if threads arrive together; every later
    // call returns the same object.
    static const GraphVariables store = [] {
        const std::pair<std::string_view, GraphVariables::Value> values[] = {
            {keys::LevelNumberSaved.name, int32_t{1}},
            {keys::BalanceCoins.name, int32_t{300}},
            {keys::FreeRevealBoosterLeft.name, int32_t{2}},
            {keys::FreeRemoveBoosterLeft.name, int32_t{2}},
            {keys::IsRemoveBoosterUsed.name, false},
            {keys::IsTutorInputCompleted.name, false},
            {keys::IsTutorRevealCompleted.name, false},
            {keys::IsTutorRemoveBoosterCompleted.name, false},
            {keys::IsTutorRemoveLetterCompleted.name, false},
            {keys::Sounds.name, true},
            {keys::ad_rewarded_viewed.name, int32_t{0}},
            {legacy::RewardWhenItWillBeOfferedNextTime, int32_t{12}},  // the first offer level
        };
        GraphVariables s;
        for (const auto& [name, value] : values) {
            s.Declare(std::string(name), value);
        }
        return s;
    }();
    return store;
}

const GraphVariables& LegacyStoreOf(Engine& engine) {
    return engine.HasLegacyStore() ? engine.graphVariables() : NeverPlayedLegacyStore();
}

}  // namespace lumika
