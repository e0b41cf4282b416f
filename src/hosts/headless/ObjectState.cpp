// The state of one object as `get` reports it.

#include "hosts/headless/Driver.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "platform/scene/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/LayoutGroups.h"
#include "platform/scene/ParticleEffect.h"
#include "platform/scene/Text.h"

namespace lumika {

using nlohmann::json;

namespace {

// Floats printed with their own shortest form (0.235, not 0.23499999940395355).
json Number(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    // The shortest decimal text that gives back the same float is read again as a double, and JSON
    // then prints that double just as briefly. strtod needs a terminated string and to_chars
    // writes no terminator, hence the std::string copy.
    return ec == std::errc() ? json(std::strtod(std::string(buffer, end).c_str(), nullptr))
                             : json(static_cast<double>(value));
}

json Pair(float a, float b) {
    return json::array({Number(a), Number(b)});
}

json ColorJson(const Color& c) {
    return json::array({Number(c.r), Number(c.g), Number(c.b), Number(c.a)});
}

// What every object has: its flags and its laid-out rectangle.
json DescribeTransform(const GameObject& object) {
    // Both the stored settings (anchors, pivot, anchored position) and the values worked out from
    // them (size, world position and scale) are reported. The latter are current only if layout
    // has run, which RunGet sees to.
    const RectTransform& rt = object.rectTransform();
    const Rect r = rt.rect();
    const Vec2 world = rt.WorldPosition();
    const Vec2 worldScale = rt.WorldScale();
    return {{"name", object.Name()},
            {"active", object.ActiveSelf()},
            {"activeInHierarchy", object.ActiveInHierarchy()},
            {"size", Pair(r.width, r.height)},
            {"anchoredPosition", Pair(rt.anchoredPosition.x, rt.anchoredPosition.y)},
            {"anchorMin", Pair(rt.anchorMin.x, rt.anchorMin.y)},
            {"anchorMax", Pair(rt.anchorMax.x, rt.anchorMax.y)},
            {"pivot", Pair(rt.pivot.x, rt.pivot.y)},
            {"worldPosition", Pair(world.x, world.y)},
            {"worldScale", Pair(worldScale.x, worldScale.y)}};
}

void AddImage(const Image& image, json& state) {
    // An image without a sprite is reported as null, so a reader can tell it from a named one
    // without testing for empty text.
    state["sprite"] = image.sprite.empty() ? json(nullptr) : json(image.sprite);
    state["imageColor"] = ColorJson(image.color);
    state["imageEnabled"] = image.enabled;
    state["raycastTarget"] = image.raycastTarget;
}

void AddText(const Text& text, json& state) {
    state["text"] = text.text;
    state["textColor"] = ColorJson(text.color);
    state["font"] = text.font;
}

void AddGrid(const GridLayoutGroup& grid, json& state) {
    state["cellSize"] = Pair(grid.cellSize.x, grid.cellSize.y);
    state["spacing"] = Pair(grid.spacing.x, grid.spacing.y);
    // The order is left, right, top, bottom; readers of the array depend on it.
    state["padding"] =
        json::array({grid.padding.left, grid.padding.right, grid.padding.top, grid.padding.bottom});
}

void AddAnimator(const Animator& animator, json& state) {
    // Set first so that an animator without flags still reports an empty object instead of lacking
    // the key.
    state["flags"] = json::object();
    for (const auto& [flag, value] : animator.flags) {
        state["flags"][flag] = value;
    }
    state["state"] = animator.state;
}

}  // namespace

// Adds the keys of each component that the object has to one flat JSON object, so absent
// components leave no keys. Key names must therefore differ between components, as with
// "imageColor" and "textColor". RunGet merges the result into its reply, so a key named "ok" here
// would overwrite the reply's status.
json DescribeObject(const GameObject& object) {
    json state = DescribeTransform(object);
    if (object.image) {
        AddImage(*object.image, state);
    }
    if (object.text) {
        AddText(*object.text, state);
    }
    if (object.grid) {
        AddGrid(*object.grid, state);
    }
    if (object.particleEffect) {
        state["startColor"] = ColorJson(object.particleEffect->startColor);
    }
    if (object.animator) {
        AddAnimator(*object.animator, state);
    }
    return state;
}

}  // namespace lumika
