#include "state/SavedKeyTable.h"

#include <algorithm>

#include "state/SavedKeys.h"

namespace lumika {

namespace {

using Type = Prefs::ValueType;

const std::vector<std::string_view> kFlag = {"true", "false"};

SavedKeySpec Text(std::string_view name, std::vector<std::string_view> texts = {}) {
    return {std::string(name), Type::Text, std::move(texts)};
}
SavedKeySpec Flag(const FlagKey& key) {
    return Text(key.name, kFlag);
}
SavedKeySpec Int(std::string_view name, int32_t min = std::numeric_limits<int32_t>::min()) {
    return {std::string(name), Type::Int, {}, min};
}

std::vector<SavedKeySpec> Build() {
    using namespace keys;
    std::vector<SavedKeySpec> table;
    for (int n = 1; n <= kOptionSlots; ++n) {
        table.push_back(Text(OptionLetter(n).name));
        table.push_back(Text(OptionState(n).name, {"active", "inactive"}));
    }
    for (int k = 1; k <= kAnswerSlots; ++k) {
        table.push_back(Text(AnswerLetter(k).name));
        table.push_back(Text(AnswerColor(k).name, {"white", "green"}));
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

const std::vector<SavedKeySpec>& SavedKeyTable() {
    static const std::vector<SavedKeySpec> table = Build();
    return table;
}

const SavedKeySpec* FindSavedKey(std::string_view name) {
    const auto& table = SavedKeyTable();
    const auto it = std::find_if(table.begin(), table.end(),
                                 [name](const SavedKeySpec& spec) { return spec.name == name; });
    return it == table.end() ? nullptr : &*it;
}

std::string SavedValueProblem(const SavedKeySpec& spec, const Prefs::Row& row) {
    if (row.type != spec.type) {
        return spec.type == Type::Int ? "is an int key, not text" : "is a text key, not an int";
    }
    if (spec.type == Type::Int) {
        if (row.number < spec.min) {
            return "holds " + std::to_string(row.number) + ", below " + std::to_string(spec.min);
        }
        if (row.number > spec.max) {
            return "holds " + std::to_string(row.number) + ", above " + std::to_string(spec.max);
        }
        return {};
    }
    if (!spec.texts.empty() &&
        std::find(spec.texts.begin(), spec.texts.end(), row.text) == spec.texts.end()) {
        std::string allowed;
        for (const auto text : spec.texts) {
            allowed += (allowed.empty() ? "" : " or ") + Quoted(text);
        }
        return "holds " + Quoted(row.text) + ", not " + allowed;
    }
    return {};
}

}  // namespace lumika
