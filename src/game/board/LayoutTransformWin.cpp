/*
 * Raises the bottom edge of its own object's rect once, in Start, by an amount that depends only
 * on the screen's density.
 */
#include "game/board/LayoutTransformWin.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Screen.h"

namespace lumika {

float WinPanelLiftFor(float dpi) {
    // A negative density counts as 0, so the panel is never lowered; 320 dpi gives 140.
    return static_cast<float>(std::max(0.0, static_cast<double>(dpi)) / 160 * 70);
}

ComponentType LayoutTransformWin::Describe() {
    return ComponentTypeBuilder<LayoutTransformWin>("LayoutTransformWin")
        .ReadOnlyField("bottom", [](const LayoutTransformWin& c) { return c.bottom; })
        .Build();
}

void LayoutTransformWin::Start() {
    rectransform = &gameObject().rectTransform();
    bottom = WinPanelLiftFor(engine().screen().dpi);
    rectransform->SetOffsetMin({rectransform->offsetMin().x, bottom});
}

}  // namespace lumika
