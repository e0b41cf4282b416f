#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "game/levels/LevelPackCheck.h"

namespace lumika {

// eyo-kernel's list of the words whose ё is certain, where `npm ci` put it in this project.
inline const std::filesystem::path kYoList = LUMIKA_YO_LIST;

// Words that must be written with ё, by their spelling with е ("цыпленок" -> "цыплёнок").
class YoWords {
public:
    // Reads the list: one entry a line, a word or a stem with one group of endings,
    // "мёд(|а|е|ом)" for мёд, мёда, мёде, мёдом. Names (a capital first letter) are left out:
    // a level's word is a common noun. A missing file throws std::runtime_error.
    static YoWords Load(const std::filesystem::path& list);
    void Add(const std::string& entry);

    // The ё spelling of a lower-case word written with е, or empty.
    std::string YoFormOf(const std::string& lowerWord) const;

    std::vector<std::string> Problems(const LevelPackEntries& entries) const;

private:
    std::unordered_map<std::string, std::string> byPlainSpelling_;
};

}  // namespace lumika
