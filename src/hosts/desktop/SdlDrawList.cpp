/*
 * Works out which parts of the output must be painted again when one frame's list of draw items
 * follows another. CompareDrawLists pairs items by object and part and gathers the old and new
 * bounds of those that differ; RedrawRegions then cuts those areas to the output, merges them and
 * widens them around items that cannot be clipped. Nothing is kept between calls. The result is
 * right only while Bounds covers every pixel an item touches and SameLook compares everything that
 * decides its pixels.
 */
#include "hosts/desktop/SdlDrawList.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <unordered_map>

namespace lumika {

namespace {

struct Identity {
    const GameObject* object;
    int part;
    bool operator==(const Identity&) const = default;
};

struct IdentityHash {
    size_t operator()(const Identity& id) const {
        // Parts are small numbers in a row; the multiplication spreads them over the bits before
        // they meet the pointer's hash.
        return std::hash<const void*>{}(id.object) ^ (static_cast<size_t>(id.part) * 0x9e3779b9u);
    }
};

int Floor(float v) {
    // Casting a float outside int's range is undefined, so the value is clamped first; the limit
    // also leaves room for the margins and differences in Bounds.
    return static_cast<int>(std::clamp(std::floor(v), -1e6f, 1e6f));
}
int Ceil(float v) {
    return static_cast<int>(std::clamp(std::ceil(v), -1e6f, 1e6f));
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    // Shared edges count as contained, so a region grown exactly to an item's box is not grown
    // again.
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out;
    SDL_UnionRect(&a, &b, &out);
    return out;
}

}  // namespace

bool DrawItem::SameLook(const DrawItem& other) const {
    // Floats are compared exactly, so even a shift below one pixel counts as a change. Object and
    // part are left out; they are matched separately.
    return kind == other.kind && texture == other.texture && textureWidth == other.textureWidth &&
           textureHeight == other.textureHeight && rect.x == other.rect.x &&
           rect.y == other.rect.y && rect.w == other.rect.w && rect.h == other.rect.h &&
           color.r == other.color.r && color.g == other.color.g && color.b == other.color.b &&
           color.a == other.color.a && angle == other.angle;
}

SDL_Rect DrawItem::Bounds() const {
    // SDL truncates the rectangle to whole pixels and rounds a turned texture's box outwards;
    // a margin of a few pixels covers the rounding either way.
    float x0 = rect.x;
    float y0 = rect.y;
    // An item thinner than a pixel still gets a box one pixel wide before the margin.
    float x1 = rect.x + std::max(rect.w, 1.0f);
    float y1 = rect.y + std::max(rect.h, 1.0f);
    int margin = 2;
    if (kind == Kind::CopyRotated) {
        // The box of the rectangle turned about its centre.
        const double radians = angle * std::numbers::pi / 180;
        const float c = static_cast<float>(std::abs(std::cos(radians)));
        const float s = static_cast<float>(std::abs(std::sin(radians)));
        // Half the extents of the turned box: 100 × 20 at 90 degrees gives halfW 10 and halfH 50.
        const float halfW = (rect.w * c + rect.h * s) / 2;
        const float halfH = (rect.w * s + rect.h * c) / 2;
        const float cx = rect.x + rect.w / 2;
        const float cy = rect.y + rect.h / 2;
        x0 = cx - halfW;
        y0 = cy - halfH;
        x1 = cx + halfW;
        y1 = cy + halfH;
        margin = 4;
    }
    const int left = Floor(x0) - margin;
    const int top = Floor(y0) - margin;
    // For x 10.4 and width 20 unturned, left is 10 - 2 = 8, the right edge 31 + 2 = 33 and the
    // width 25.
    return {left, top, Ceil(x1) + margin - left, Ceil(y1) + margin - top};
}

bool DrawItem::ClipSafe() const {
    switch (kind) {
        case Kind::Fill:
            return true;
        case Kind::Copy:
            // The cast cuts the fraction as SDL does, so a 64-pixel texture in a rectangle 64.9
            // wide still counts as unscaled.
            return static_cast<int>(rect.w) == textureWidth &&
                   static_cast<int>(rect.h) == textureHeight;
        case Kind::CopyRotated:
            return false;
    }
    return false;
}

DrawListChange CompareDrawLists(const std::vector<DrawItem>& shown,
                                const std::vector<DrawItem>& next, size_t from) {
    DrawListChange change;
    // firstChanged looks at the whole next list, whatever `from` is, and at that list alone: an
    // item that only went away adds an area but does not lower it.
    change.firstChanged = next.size();
    std::unordered_map<Identity, size_t, IdentityHash> before;
    before.reserve(shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        before.emplace(Identity{shown[i].object, shown[i].part}, i);
    }
    std::vector<bool> kept(shown.size(), false);
    // An item that comes before one it used to follow counts as changed, so every pair of
    // items whose order turned round has at least one member drawn again.
    size_t latestBefore = 0;
    bool anyBefore = false;
    for (size_t i = 0; i < next.size(); ++i) {
        const DrawItem& item = next[i];
        const auto it = before.find(Identity{item.object, item.part});
        bool changed = true;
        if (it != before.end()) {
            const size_t j = it->second;
            kept[j] = true;
            // From A B C to B C A, B and C are in order (1, then 2) and A, at 0, is not, so A
            // alone is drawn again. An item out of order leaves latestBefore alone, so it cannot
            // hide a later one.
            const bool inOrder = !anyBefore || j > latestBefore;
            if (inOrder) {
                latestBefore = j;
                anyBefore = true;
            }
            changed = !inOrder || !item.SameLook(shown[j]);
            if (changed && i >= from) {
                change.areas.push_back(shown[j].Bounds());
            }
        }
        if (changed) {
            change.firstChanged = std::min(change.firstChanged, i);
            if (i >= from) {
                change.areas.push_back(item.Bounds());
            }
        }
    }
    for (size_t j = 0; j < shown.size(); ++j) {
        // What was shown and has no partner now must be painted over where it stood.
        if (!kept[j] && j >= from) {
            change.areas.push_back(shown[j].Bounds());
        }
    }
    return change;
}

std::vector<SDL_Rect> RedrawRegions(std::vector<SDL_Rect> areas, const std::vector<DrawItem>& items,
                                    size_t from, int width, int height) {
    const SDL_Rect output{0, 0, width, height};
    std::vector<SDL_Rect> regions;
    for (const SDL_Rect& area : areas) {
        SDL_Rect inside;
        if (SDL_IntersectRect(&area, &output, &inside) == SDL_TRUE) {
            regions.push_back(inside);
        }
    }
    std::vector<SDL_Rect> unsafe;
    for (size_t i = from; i < items.size(); ++i) {
        SDL_Rect inside;
        const SDL_Rect bounds = items[i].Bounds();
        if (!items[i].ClipSafe() && SDL_IntersectRect(&bounds, &output, &inside) == SDL_TRUE) {
            // Cut to the output like the areas, so regions grown around these items stay inside it
            // too.
            unsafe.push_back(inside);
        }
    }
    // A region that grew may now reach one, or an unsafe item, it missed before, so passes repeat
    // until one changes nothing. Each change removes a region or enlarges one within the output,
    // so this ends.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t a = 0; a < regions.size(); ++a) {
            for (size_t b = a + 1; b < regions.size();) {
                if (SDL_HasIntersection(&regions[a], &regions[b]) == SDL_TRUE) {
                    regions[a] = Union(regions[a], regions[b]);
                    // The next region slides into place b, so b stays; the regions that come out
                    // do not overlap.
                    regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(b));
                    grew = true;
                } else {
                    ++b;
                }
            }
            for (const SDL_Rect& item : unsafe) {
                if (SDL_HasIntersection(&regions[a], &item) == SDL_TRUE &&
                    !Contains(regions[a], item)) {
                    regions[a] = Union(regions[a], item);
                    grew = true;
                }
            }
        }
    }
    return regions;
}

}  // namespace lumika
