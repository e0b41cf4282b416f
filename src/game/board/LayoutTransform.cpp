/*
 * Keeps a strip at the bottom of the screen clear in two steps. Awake picks the strip's height
 * from the screen's diagonal, and Start turns it into layout units and raises the panel's bottom
 * edge. Start reads what Awake stored, so the order matters.
 */
#include "game/board/LayoutTransform.h"

#include <cmath>
#include <limits>

#include "platform/Engine.h"
#include "platform/Screen.h"

namespace lumika {

namespace {

constexpr double kLargeScreenInches = 7.0;
// The canvas' height in layout units, whatever the screen.
constexpr double kCanvasHeight = 2796;

double DiagonalInches(const Screen& screen) {
    // An infinite diagonal counts as a large screen, so the height becomes 90, yet BottomStripFor
    // still gives 0 for such a screen.
    if (screen.dpi <= 0) {
        return std::numeric_limits<double>::infinity();  // no size can be told
    }
    return std::hypot(static_cast<double>(screen.width), static_cast<double>(screen.height)) /
           screen.dpi;
}

}  // namespace

int32_t BannerHeightFor(const Screen& screen) {
    return DiagonalInches(screen) > kLargeScreenInches ? 90 : 50;
}

float BottomStripFor(const Screen& screen, int32_t bannerHeight) {
    if (screen.dpi <= 0) {
        return 0;
    }
    // A density-independent unit is one pixel at 160 dpi. At 320 dpi, 50 units are 100 pixels; on
    // a screen 2000 pixels high that gives 100 / 2000 * 2796 * 1.1, about 154.
    const double pixels = screen.dpi * bannerHeight / 160.0;
    return static_cast<float>(pixels / screen.height * kCanvasHeight * 1.1);
}

ComponentType LayoutTransform::Describe() {
    return ComponentTypeBuilder<LayoutTransform>("LayoutTransform")
        .ReadOnlyField("bannerHeight", [](const LayoutTransform& c) { return c.bannerHeight; })
        .ReadOnlyField("bottom", [](const LayoutTransform& c) { return c.bottom; })
        .Build();
}

void LayoutTransform::Bind(SceneBinder& binder) {
    if (GameObject* panel = binder.Object("SafeArea")) {
        SafeArea = &panel->rectTransform();
    }
}

void LayoutTransform::Awake() {
    bannerHeight = BannerHeightFor(engine().screen());
}

void LayoutTransform::Start() {
    rectransform = &gameObject().rectTransform();
    bottom = BottomStripFor(engine().screen(), bannerHeight);
    SafeArea->SetOffsetMin({rectransform->offsetMin().x, bottom});
}

}  // namespace lumika
