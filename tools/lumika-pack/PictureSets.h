#pragma once

#include <string>
#include <vector>

#include "game/levels/LevelPackCheck.h"

namespace lumika {

class Resources;

// Rules on the pictures levels take from the manifest, each picture known by its Twemoji file
// name (the emoji's code points in hex, "1f9d6-200d-2642-fe0f.svg").

// The emoji a file shows with skin tones, gender signs (with their joiner), variation
// selectors and the man/woman/boy/girl forms of a person set aside, and a family of people
// counted as the family emoji: "1f9d6-200d-2642-fe0f" and "1f9d6" give the same key.
std::string EmojiVariantKey(const std::string& fileStem);

// Two pictures of one level that are variants of one emoji.
std::vector<std::string> EmojiVariantProblems(const LevelPackEntries& entries,
                                              const Resources& resources);

// Two levels that share three or more pictures: the later one is named, with the earlier.
std::vector<std::string> SharedPictureProblems(const LevelPackEntries& entries,
                                               const Resources& resources);

// A picture in more than `limit` levels says little about any of them (a warning: some
// pictures rightly stand for many words).
std::vector<std::string> OverusedPictureWarnings(const LevelPackEntries& entries,
                                                 const Resources& resources, size_t limit);

}  // namespace lumika
