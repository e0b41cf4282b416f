/*
 * Builds a picture's manifest name from word and number, so КОТ and 2 give "_LevelsImages/КОТ_2",
 * and loads its sprite.
 */
#include "game/levels/LevelPictures.h"

#include "platform/Resources.h"

namespace lumika {

std::string LevelPictureName(std::string_view word, int n) {
    return "_LevelsImages/" + std::string(word) + "_" + std::to_string(n);
}

std::string LevelPictureSprite(const Resources& resources, std::string_view word, int n) {
    return resources.LoadSprite(LevelPictureName(word, n));
}

}  // namespace lumika
