#include "game/board/KeyboardPlay.h"

#include <array>
#include <utility>
#include <vector>

#include "platform/Input.h"
#include "platform/Prefs.h"
#include "platform/Utf8.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Layout.h"
#include "platform/scene/Scene.h"
#include "state/SavedKeys.h"

namespace lumika {

namespace {

// Top first: the rate-us question once answered, the popups over the shop, the shop, the
// settings, the zoomed picture.
constexpr std::array<std::string_view, 6> kCloseButtons = {
    "PopUpRateUsCrossClickBox", "NoInternetCloseButton", "NoRewardCloseButton",
    "ShopCloseButton",          "SettingsCloseButton",   "ExpandedPicBox"};
// Top first: the gift's collect, the first tile's spot of the input tutorial, the win
// screen's yellow continue, else the white one under the reward.
constexpr std::array<std::string_view, 4> kContinueButtons = {
    "WelcomeBackCollectButton", "TutorInputClickBox", "WinButtonNoReward", "WinTxtContinue"};
// A booster tutorial's spot goes by its hand: both spots are up in either tutorial, and only
// the one the hand points at does anything. So a player with the keyboard alone gets through.
constexpr std::array<std::pair<std::string_view, std::string_view>, 2> kBoosterTutorials = {{
    {"TutorRevealHand", "TutorButtonRevealClickBox"},
    {"TutorRemoveBoosterHand", "TutorButtonRemoveClickBox"},
}};

// A tutorial's spot lies over the tile (or slot) its hand points at and takes the tap for it.
constexpr std::string_view kInputTutorialSpot = "TutorInputClickBox";
constexpr std::string_view kRemoveLetterTutorialSpot = "TutorRemoveLetterClickBoxLetter";

constexpr std::string_view kUpper = "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
constexpr std::string_view kLower = "абвгдеёжзийклмнопрстуфхцчшщъыьэюя";

// The upper-case Russian letter; empty for any other character.
std::string UpperRussianLetter(const std::string& letter) {
    static const std::vector<std::string> upper = SplitLetters(kUpper);
    static const std::vector<std::string> lower = SplitLetters(kLower);
    for (size_t i = 0; i < upper.size(); ++i) {
        if (letter == upper[i] || letter == lower[i]) {
            return upper[i];
        }
    }
    return {};
}

bool Shown(const Scene& scene, std::string_view name) {
    const GameObject* object = scene.Find(name);
    return object != nullptr && object->ActiveInHierarchy();
}

template <size_t N>
std::optional<std::string> FirstShown(const Scene& scene,
                                      const std::array<std::string_view, N>& names) {
    for (const std::string_view name : names) {
        if (Shown(scene, name)) {
            return std::string(name);
        }
    }
    return std::nullopt;
}

std::optional<std::string> TileWith(const Scene& scene, const Prefs& prefs,
                                    const std::string& letter) {
    for (int n = 1; n <= keys::kOptionSlots; ++n) {
        const std::string tile = "LetterElement" + std::to_string(n);
        if (keys::OptionLetter(n).Is(prefs, letter) && keys::OptionState(n).IsActive(prefs) &&
            Shown(scene, tile)) {
            return tile;
        }
    }
    return std::nullopt;
}

std::optional<std::string> LastPlaced(const Scene& scene, const Prefs& prefs) {
    for (int k = keys::kAnswerSlots; k >= 1; --k) {
        const std::string slot = "ObjAnswerLetter" + std::to_string(k);
        if (!keys::AnswerLetter(k).Get(prefs).empty() && !keys::AnswerColor(k).IsGreen(prefs) &&
            Shown(scene, slot)) {
            return slot;
        }
    }
    return std::nullopt;
}

// Whether a tap on the target's centre reaches the target (or the tutorial's spot over it). A
// key stands for its own object only: a popup lying over it takes a tap, never the key, or the
// word typed under the rate-us question would answer it.
bool TapReaches(const Scene& scene, const std::string& target, std::string_view spotPrefix) {
    ApplyLayout(scene);
    const GameObject* object = scene.Find(target);
    const HitResult hit = HitTest(scene, object->rectTransform().WorldRect().Center());
    for (const GameObject* up = hit.target; up != nullptr; up = up->Parent()) {
        if (up == object) {
            return true;
        }
    }
    return !spotPrefix.empty() && hit.button != nullptr &&
           hit.button->Name().starts_with(spotPrefix);
}

}  // namespace

std::optional<std::string> KeyTarget(const Scene& scene, const Prefs& prefs, std::string_view key) {
    std::optional<std::string> target;
    std::string_view tutorialSpot;  // may take the key's tap in place of the target
    if (key == "backspace") {
        target = LastPlaced(scene, prefs);
        tutorialSpot = kRemoveLetterTutorialSpot;
    } else if (key == "enter") {
        target = FirstShown(scene, kContinueButtons);
        for (const auto& [hand, spot] : kBoosterTutorials) {
            if (target != kContinueButtons[0] && Shown(scene, hand) && Shown(scene, spot)) {
                target = std::string(spot);
            }
        }
    } else if (key == "escape") {
        target = FirstShown(scene, kCloseButtons);
    } else {
        const std::vector<std::string> letters = SplitLetters(key);
        const std::string letter = letters.size() == 1 ? UpperRussianLetter(letters[0]) : "";
        if (letter.empty()) {
            return std::nullopt;
        }
        target = TileWith(scene, prefs, letter);
        tutorialSpot = kInputTutorialSpot;
    }
    if (!target || !TapReaches(scene, *target, tutorialSpot)) {
        return "";
    }
    return target;
}

}  // namespace lumika
