#pragma once

#include <cstdint>
#include <string>

struct sqlite3;

namespace lumika {

// What one key of the store holds: the store itself, its file and its table all speak it.
enum class PrefsValueType { Missing, Text, Int };

// One key with its value: `text` is used for Text keys, `number` for Int keys.
struct PrefsRow {
    std::string key;
    PrefsValueType type = PrefsValueType::Missing;
    std::string text;
    int32_t number = 0;
};

}  // namespace lumika
