#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Prefs.h"

namespace lumika {

// What one key of the save store may hold: its type and, where the game knows them, its
// values. A save brought in from outside is checked against this before it replaces a store.
struct SavedKeyRule {
    std::string name;
    Prefs::ValueType type = Prefs::ValueType::Text;
    // The only texts a Text key is written with; empty: any text.
    std::vector<std::string_view> texts;
    int32_t min = std::numeric_limits<int32_t>::min();
    int32_t max = std::numeric_limits<int32_t>::max();
};

// Every key of keys:: (SavedKeys.h), numbered families spelled out.
const std::vector<SavedKeyRule>& SavedKeyTable();
// Null for a name that is no key of ours.
const SavedKeyRule* FindSavedKey(std::string_view name);

// Empty when the value fits the key, else what is wrong ("holds -5, below 0").
std::string SavedValueProblem(const SavedKeyRule& rule, const Prefs::Row& row);

}  // namespace lumika
