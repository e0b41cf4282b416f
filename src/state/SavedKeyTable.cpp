/*
 * Lists what each saved key may hold and checks single rows against it. Build makes one rule per
 * key, taking the names from the key objects themselves so that the two can't drift apart.
 * FindSavedKey looks a name up in that table, and SavedValueProblem compares a row with the rule
 * found. A key added to the save needs a line in Build, or it is treated as unknown.
 */
#include "state/SavedKeyTable.h"

#include <algorithm>

#include "state/SavedKeys.h"

namespace lumika {

namespace {

using Type = Prefs::ValueType;

// Must match the texts FlagText writes, or saves made by the game would be refused.
const std::vector<std::string_view> kFlag = {"true", "false"};

SavedKeyRule Text(std::string_view name, std::vector<std::string_view> texts = {}) {
    // Filled by position, so the order of SavedKeyRule's fields matters here and in Int. The name
    // is copied, but the texts are views and must point at storage that outlives the table, as
    // string literals do.
    return {std::string(name), Type::Text, std::move(texts)};
}
SavedKeyRule Flag(const FlagKey& key) {
    return Text(key.name, kFlag);
}
// Without a minimum any int32 fits; the upper bound keeps the field's default.
SavedKeyRule Int(std::string_view name, int32_t min = std::numeric_limits<int32_t>::min()) {
    return {std::string(name), Type::Int, {}, min};
}

std::vector<SavedKeyRule> Build() {
    using namespace keys;
    std::vector<SavedKeyRule> table;
    // The loops use the same limits as the key families, which throw for a number outside them.
    for (int n = 1; n <= kOptionSlots; ++n) {
        table.push_back(Text(OptionLetter(n).name));
        // The allowed texts come from the functions that write them, so a changed spelling carries
        // over.
        table.push_back(Text(OptionState(n).name, {TileStateText(TileState::Active),
                                                   TileStateText(TileState::Inactive)}));
    }
    for (int k = 1; k <= kAnswerSlots; ++k) {
        table.push_back(Text(AnswerLetter(k).name));
        table.push_back(Text(AnswerColor(k).name,
                             {SlotColorText(SlotColor::White), SlotColorText(SlotColor::Green)}));
        table.push_back(Text(AnswerPosition(k).name));
    }
    for (int i = 1; i <= kRevealedFlags; ++i) {
        table.push_back(Flag(RevealedLetter(i)));
    }
    // Counts below zero and level 0 are never written; a save holding them was edited.
    table.insert(table.end(), {Int(LevelNumberSaved.name, 1),
                               Flag(LevelVariablesSet),
                               Text(RightWord.name),
                               Text(UserFullAnswer.name),
                               Flag(IsLevelCompleted),
                               Flag(word_formed),
                               Text(EventLevelDifficulty.name),
                               Flag(NoCodeDataMigrated),
                               Flag(level_start),
                               Int(FreeRevealBoosterLeft.name, 0),
                               Int(FreeRemoveBoosterLeft.name, 0),
                               Flag(IsRemoveBoosterUsed),
                               Flag(IsTutorInputCompleted),
                               Flag(IsTutorRevealCompleted),
                               Flag(IsTutorRemoveBoosterCompleted),
                               Flag(IsTutorRemoveLetterCompleted),
                               Int(BalanceCoins.name, 0),
                               Int(NextClassicLevelNumRewardButton.name),
                               Int(ad_rewarded_viewed.name),
                               Text(ad_rewarded_viewed_placement.name),
                               Text(ShopRewordTimeBlockFinish.name),
                               Flag(Event_rewarded_ad_timer),
                               Int(NumWelcomeBack.name, 0),
                               Text(sysString.name),
                               Int(CoinsOwed.name, 0),
                               Int(LevelBeingLeft.name, 0),
                               Flag(Sounds),
                               Text(DoYouLoveTheGame.name, {"yes", "no"}),
                               Text(Custom_user_id.name),
                               Int(word_formed__attempts_used_count.name, 0)});
    return table;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

}  // namespace

// Built on the first call and not changed afterwards, so the pointers FindSavedKey returns stay
// valid while the program runs.
const std::vector<SavedKeyRule>& SavedKeyTable() {
    static const std::vector<SavedKeyRule> table = Build();
    return table;
}

const SavedKeyRule* FindSavedKey(std::string_view name) {
    const auto& table = SavedKeyTable();
    // Exact, case-sensitive match by linear search.
    const auto it = std::find_if(table.begin(), table.end(),
                                 [name](const SavedKeyRule& rule) { return rule.name == name; });
    return it == table.end() ? nullptr : &*it;
}

std::string SavedValueProblem(const SavedKeyRule& rule, const Prefs::Row& row) {
    // The type comes first, since the checks below read the number or the text according to it.
    if (row.type != rule.type) {
        return rule.type == Type::Int ? "is an int key, not text" : "is a text key, not an int";
    }
    if (rule.type == Type::Int) {
        // Both bounds are allowed values: with a minimum of 0, 0 passes and -5 gives "holds -5,
        // below 0".
        if (row.number < rule.min) {
            return "holds " + std::to_string(row.number) + ", below " + std::to_string(rule.min);
        }
        if (row.number > rule.max) {
            return "holds " + std::to_string(row.number) + ", above " + std::to_string(rule.max);
        }
        return {};
    }
    // An empty list means any text fits, so only keys with known values are searched.
    if (!rule.texts.empty() &&
        std::find(rule.texts.begin(), rule.texts.end(), row.text) == rule.texts.end()) {
        std::string allowed;
        for (const auto text : rule.texts) {
            // A flag holding "yes" ends as: holds "yes", not "true" or "false".
            allowed += (allowed.empty() ? "" : " or ") + Quoted(text);
        }
        return "holds " + Quoted(row.text) + ", not " + allowed;
    }
    return {};
}

}  // namespace lumika
