/*
 * Finds emoji pictures that repeat within a level or across the levels of a pack, and returns one
 * line of text for each finding. Every check starts from LevelPictures, which asks Resources for
 * the files behind a level's pictures, and compares files by bare name through FileKey. The check
 * inside one level goes further: VariantKeyOf reads code points from the file name, Folded reduces
 * them, and equal keys mean variants of one emoji. The two checks across levels use exact file
 * names, without folding. Nothing is kept between calls.
 */
#include "PictureSets.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "game/levels/LevelPictures.h"
#include "platform/Resources.h"

namespace lumika {
namespace {

// The zero-width joiner, which binds several emoji into one picture.
constexpr uint32_t kJoiner = 0x200D;
// The single-code-point family emoji; Folded returns it for any joined group of people, so both
// ways of drawing a family get one key.
constexpr uint32_t kFamily = 0x1F46A;

// "1f9d6-200d" gives {0x1F9D6, 0x200D}. A part that does not start as a hex number makes
// std::stoul throw; VariantKeyOf turns away names with other characters, but EmojiVariantKey
// passes its argument on unchecked.
std::vector<uint32_t> CodePoints(const std::string& fileStem) {
    std::vector<uint32_t> points;
    std::istringstream in(fileStem);
    std::string part;
    while (std::getline(in, part, '-')) {
        points.push_back(static_cast<uint32_t>(std::stoul(part, nullptr, 16)));
    }
    return points;
}

// Skin tones and the text and emoji variation selectors change how an emoji is drawn, not what it
// shows, so Folded drops them with no trace.
bool SetAside(uint32_t point) {
    const bool skinTone = point >= 0x1F3FB && point <= 0x1F3FF;
    const bool selector = point == 0xFE0E || point == 0xFE0F;
    return skinTone || selector;
}

bool GenderSign(uint32_t point) {
    return point == 0x2640 || point == 0x2642;
}

// The man and woman forms of a person are the person; boy and girl the child; old man and old
// woman the older person (🧑‍🍳 and 👩‍🍳 are one cook).
uint32_t Ungendered(uint32_t point) {
    switch (point) {
        case 0x1F468:
        case 0x1F469:
            return 0x1F9D1;
        case 0x1F466:
        case 0x1F467:
            return 0x1F9D2;
        case 0x1F474:
        case 0x1F475:
            return 0x1F9D3;
        default:
            return point;
    }
}

// Knows only the three neutral forms that Ungendered returns, so a point has to go through
// Ungendered first: 0x1F468 (man) is not a person here until it has become 0x1F9D1.
bool IsPerson(uint32_t point) {
    return point == 0x1F9D1 || point == 0x1F9D2 || point == 0x1F9D3;
}

// Drops or replaces points in one pass, then looks at the whole for a family. For
// 1f9d6-200d-2642-fe0f, 1F9D6 and the joiner are kept, 2642 takes the joiner away again, and FE0F
// is skipped, which leaves {1F9D6}.
std::vector<uint32_t> Folded(const std::vector<uint32_t>& points) {
    std::vector<uint32_t> kept;
    for (const uint32_t point : points) {
        if (SetAside(point)) {
            continue;
        }
        if (GenderSign(point)) {
            // The joiner before the sign was there only to attach it; left in, it would make the
            // key differ from that of the plain emoji.
            if (!kept.empty() && kept.back() == kJoiner) {
                kept.pop_back();
            }
            continue;
        }
        kept.push_back(Ungendered(point));
    }
    // A joiner whose right-hand side was dropped joins nothing. Trimming it also means that a
    // sequence passing the family test below ends in a person.
    while (!kept.empty() && kept.back() == kJoiner) {
        kept.pop_back();
    }
    // People joined into one picture are a family (👨‍👩‍👦 and 👪).
    bool family = kept.size() > 1;
    // People must stand at even positions and joiners at odd ones. 1f468-200d-1f469-200d-1f466 has
    // become person, joiner, person, joiner, child and passes; a cook, 1f9d1-200d-1f373, fails at
    // position 2 and keeps its own points.
    for (size_t i = 0; i < kept.size(); ++i) {
        family = family && (i % 2 == 0 ? IsPerson(kept[i]) : kept[i] == kJoiner);
    }
    return family ? std::vector<uint32_t>{kFamily} : kept;
}

struct Picture {
    std::string name;            // "_LevelsImages/БАНЯ_4"
    std::filesystem::path file;  // as the manifest lists it
};

// The pictures of a level that the manifest lists, in order.
std::vector<Picture> LevelPictures(const LevelsDictionaryClass& level, const Resources& resources) {
    std::vector<Picture> pictures;
    for (int n = 1; n <= kLevelPictures; ++n) {
        const std::string name = LevelPictureName(level.word, n);
        // A number without a file is skipped, so the result can be shorter than kLevelPictures, or
        // empty.
        if (const auto file = resources.SpriteFile(name)) {
            pictures.push_back({name, *file});
        }
    }
    return pictures;
}

// How a file is compared between levels: its name, so two copies of one emoji are one picture.
std::string FileKey(const std::filesystem::path& file) {
    return file.filename().string();
}

// Empty when the file takes no part in the variant check. Only lower-case hex digits and hyphens
// are accepted in the stem, so a name with upper-case digits is left out too.
std::optional<std::string> VariantKeyOf(const std::filesystem::path& file) {
    if (file.extension() != ".svg") {
        return std::nullopt;
    }
    const std::string stem = file.stem().string();
    if (stem.empty() || stem.find_first_not_of("0123456789abcdef-") != std::string::npos) {
        return std::nullopt;  // not a Twemoji file: no code points to compare
    }
    return EmojiVariantKey(stem);
}

}  // namespace

std::string EmojiVariantKey(const std::string& fileStem) {
    std::ostringstream key;
    const auto points = Folded(CodePoints(fileStem));
    for (size_t i = 0; i < points.size(); ++i) {
        // Writes the points in the form of the file names, lower-case hex with hyphens:
        // "1f469-200d-1f373" comes back as "1f9d1-200d-1f373".
        key << (i ? "-" : "") << std::hex << points[i];
    }
    return key.str();
}

std::vector<std::string> EmojiVariantProblems(const LevelPackEntries& entries,
                                              const Resources& resources) {
    std::vector<std::string> problems;
    for (size_t i = 0; i < entries.levels.size(); ++i) {
        const auto pictures = LevelPictures(entries.levels[i], resources);
        // The pointers refer to elements of `pictures`, which must not change while this map is in
        // use.
        std::map<std::string, const Picture*> first;  // variant key -> first picture
        for (const Picture& picture : pictures) {
            const auto key = VariantKeyOf(picture.file);
            if (!key) {
                continue;
            }
            // emplace leaves an existing entry alone, so each later variant is compared with the
            // first picture of its key and not with the one just before it. The same file listed
            // twice is not reported here, since the names are equal.
            const auto [it, added] = first.emplace(*key, &picture);
            if (!added && FileKey(it->second->file) != FileKey(picture.file)) {
                problems.push_back(LevelLabel(entries.index[i], entries.levels[i]) +
                                   ": pictures \"" + it->second->name + "\" and \"" + picture.name +
                                   "\" are variants of one emoji (" + FileKey(it->second->file) +
                                   ", " + FileKey(picture.file) + ")");
            }
        }
    }
    return problems;
}

std::vector<std::string> SharedPictureProblems(const LevelPackEntries& entries,
                                               const Resources& resources) {
    // One set per level, in the order of entries.levels, so that an index into one is an index
    // into the other. std::set also supplies the sorted ranges that std::set_intersection needs.
    std::vector<std::set<std::string>> sets;
    for (const auto& level : entries.levels) {
        std::set<std::string> files;
        for (const Picture& picture : LevelPictures(level, resources)) {
            files.insert(FileKey(picture.file));
        }
        sets.push_back(std::move(files));
    }
    std::vector<std::string> problems;
    for (size_t later = 0; later < sets.size(); ++later) {
        // Each pair of levels is met once, with the later level named first. Three levels that all
        // share the same three pictures therefore give three problems.
        for (size_t earlier = 0; earlier < later; ++earlier) {
            if (entries.levels[earlier].word == entries.levels[later].word) {
                continue;  // one word twice is its own problem, and shares all its pictures
            }
            std::vector<std::string> common;
            std::set_intersection(sets[earlier].begin(), sets[earlier].end(), sets[later].begin(),
                                  sets[later].end(), std::back_inserter(common));
            if (common.size() < 3) {
                continue;
            }
            std::string list;
            for (const auto& file : common) {
                list += (list.empty() ? "" : ", ") + file;
            }
            problems.push_back(LevelLabel(entries.index[later], entries.levels[later]) +
                               ": shares " + std::to_string(common.size()) + " pictures with " +
                               LevelLabel(entries.index[earlier], entries.levels[earlier]) + " (" +
                               list + ")");
        }
    }
    return problems;
}

std::vector<std::string> OverusedPictureWarnings(const LevelPackEntries& entries,
                                                 const Resources& resources, size_t limit) {
    std::map<std::string, std::vector<std::string>> words;  // file -> the words that show it
    for (const auto& level : entries.levels) {
        // The set makes a level count once for a file, even if it shows that file under two
        // picture numbers.
        std::set<std::string> files;
        for (const Picture& picture : LevelPictures(level, resources)) {
            files.insert(FileKey(picture.file));
        }
        for (const auto& file : files) {
            words[file].push_back(level.word);
        }
    }
    std::vector<std::string> warnings;
    // The map is ordered by file name, so the warnings come out in that order. With a limit of 4,
    // a picture in four levels passes and one in five is reported.
    for (const auto& [file, users] : words) {
        if (users.size() <= limit) {
            continue;
        }
        std::string list;
        for (const auto& word : users) {
            list += (list.empty() ? "" : ", ") + word;
        }
        warnings.push_back("picture " + file + " is in " + std::to_string(users.size()) +
                           " levels, more than " + std::to_string(limit) +
                           ", and says little about each: " + list);
    }
    return warnings;
}

}  // namespace lumika
