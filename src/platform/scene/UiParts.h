#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/scene/Geometry.h"

namespace lumika {

// The optional parts an object may carry. They are plain data the game sets and the
// renderer, hit testing and layout read; only components (Component.h) get lifecycle calls.

struct Image {
    std::string sprite;  // resource name; empty: no sprite, the image draws its colour
    Color color;
    bool enabled = true;
    bool raycastTarget = true;
    bool preserveAspect = false;
};

enum class TextAlign {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct Text {
    std::string text;
    Color color;
    std::string font;
    float fontSize = 48;
    TextAlign align = TextAlign::MiddleCenter;
    bool enabled = true;
    bool raycastTarget = false;
};

// Animations are scene data; the game drives them only through named flags and states.
struct Animator {
    std::map<std::string, bool, std::less<>> flags;
    std::string state;  // the state last played
    bool enabled = true;

    void SetBool(const std::string& name, bool value) { flags[name] = value; }
    bool GetBool(const std::string& name) const {
        auto it = flags.find(name);
        return it != flags.end() && it->second;
    }
    void Play(const std::string& stateName) { state = stateName; }
};

struct Button {
    std::string binding;  // "Component.Operation" or "Component.Operation(4)", as in the scene
    std::function<void()> onClick;
    bool interactable = true;
};

struct Canvas {
    bool overrideSorting = false;  // the draw-on-top flag
    int sortingOrder = 0;
};

enum class ChildAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct Padding {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

// Places the active children in rows from the top-left, each cellSize big.
struct GridLayoutGroup {
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Padding padding;
    ChildAlignment childAlignment = ChildAlignment::UpperLeft;
    int constraintCount = 0;  // fixed number of columns; 0: as many as fit
};

// Places the active children left to right at their own sizes.
struct HorizontalLayoutGroup {
    float spacing = 0;
    Padding padding;
    ChildAlignment childAlignment = ChildAlignment::MiddleCenter;
};

// The engine's input dispatcher: while disabled, taps reach nothing.
struct EventSystem {
    bool enabled = true;
};

}  // namespace lumika
