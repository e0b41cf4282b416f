#pragma once

#include <string>
#include <string_view>

namespace lumika {

class Resources;

// Every level shows four pictures of its word, named in the resource manifest by the word
// and their number: "_LevelsImages/КОТ_1" … "_LevelsImages/КОТ_4".
inline constexpr int kLevelPictures = 4;

// The manifest's name of picture n (1..4) of the word.
std::string LevelPictureName(std::string_view word, int n);
// The sprite of that picture, or empty when the manifest has none.
std::string LevelPictureSprite(const Resources& resources, std::string_view word, int n);

}  // namespace lumika
