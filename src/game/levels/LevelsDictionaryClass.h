#pragma once

#include <cstdint>
#include <string>

namespace lumika {

// One entry of the level catalogue.
struct LevelsDictionaryClass {
    int32_t num = 0;   // the level number as entered; the key of the catalogue map
    std::string word;  // the answer, upper case, also the stem of the picture names
};

}  // namespace lumika
