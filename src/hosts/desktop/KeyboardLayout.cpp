/*
 * Turns a pressed key into the name the game takes. Shortcuts are refused first, then the control
 * keys are matched, and the rest is looked up in a table of 33 letters. Both steps compare
 * scancodes, the key's physical place, so the active layout does not change the answer.
 */
#include "hosts/desktop/KeyboardLayout.h"

#include <array>
#include <utility>

namespace lumika {

namespace {

// ЙЦУКЕН by physical key: the rows from Ё to Ю.
constexpr std::array<std::pair<SDL_Scancode, const char*>, 33> kRussianKeys = {{
    {SDL_SCANCODE_GRAVE, "Ё"},
    {SDL_SCANCODE_Q, "Й"},
    {SDL_SCANCODE_W, "Ц"},
    {SDL_SCANCODE_E, "У"},
    {SDL_SCANCODE_R, "К"},
    {SDL_SCANCODE_T, "Е"},
    {SDL_SCANCODE_Y, "Н"},
    {SDL_SCANCODE_U, "Г"},
    {SDL_SCANCODE_I, "Ш"},
    {SDL_SCANCODE_O, "Щ"},
    {SDL_SCANCODE_P, "З"},
    {SDL_SCANCODE_LEFTBRACKET, "Х"},
    {SDL_SCANCODE_RIGHTBRACKET, "Ъ"},
    {SDL_SCANCODE_A, "Ф"},
    {SDL_SCANCODE_S, "Ы"},
    {SDL_SCANCODE_D, "В"},
    {SDL_SCANCODE_F, "А"},
    {SDL_SCANCODE_G, "П"},
    {SDL_SCANCODE_H, "Р"},
    {SDL_SCANCODE_J, "О"},
    {SDL_SCANCODE_K, "Л"},
    {SDL_SCANCODE_L, "Д"},
    {SDL_SCANCODE_SEMICOLON, "Ж"},
    {SDL_SCANCODE_APOSTROPHE, "Э"},
    {SDL_SCANCODE_Z, "Я"},
    {SDL_SCANCODE_X, "Ч"},
    {SDL_SCANCODE_C, "С"},
    {SDL_SCANCODE_V, "М"},
    {SDL_SCANCODE_B, "И"},
    {SDL_SCANCODE_N, "Т"},
    {SDL_SCANCODE_M, "Ь"},
    {SDL_SCANCODE_COMMA, "Б"},
    {SDL_SCANCODE_PERIOD, "Ю"},
}};

}  // namespace

std::optional<std::string> GameKeyName(const SDL_Keysym& key) {
    // With a modifier held the key is a shortcut of the desktop, not a letter.
    if ((key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) != 0) {
        // Shift and Caps Lock are not in the mask, so a letter pressed with them still gets its
        // name.
        return std::nullopt;
    }
    switch (key.scancode) {
        case SDL_SCANCODE_BACKSPACE:
            return "backspace";
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return "enter";
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return "escape";
        default:
            break;
    }
    // The scancodes in the table all differ, so at most one entry matches: SDL_SCANCODE_R gives
    // "К" even where the key types a Latin R.
    for (const auto& [scancode, letter] : kRussianKeys) {
        if (key.scancode == scancode) {
            return letter;
        }
    }
    // Keys in neither list, such as digits and arrows, have no name.
    return std::nullopt;
}

}  // namespace lumika
