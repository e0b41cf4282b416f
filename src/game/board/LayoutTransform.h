#pragma once

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace lumika {

class RectTransform;
struct Screen;

// The height of the bottom strip kept free of game content, in density-independent units:
// 90 on a screen of more than 7 inches across, else 50.
int32_t BannerHeightFor(const Screen& screen);
// That strip in layout units: its share of the screen's height, scaled to the canvas' 2796
// units, plus a tenth. 0 when the density is unknown.
float BottomStripFor(const Screen& screen, int32_t bannerHeight);

// Keeps a strip at the bottom of the screen free of game content: it lifts the bottom edge of
// the safe-area panel that holds the screen's content by the strip's height.
class LayoutTransform : public Component {
public:
    static ComponentType Describe();

    void Bind(SceneBinder& binder) override;
    void Awake() override;
    void Start() override;

    RectTransform* rectransform = nullptr;
    RectTransform* SafeArea = nullptr;
    int32_t bannerHeight = 50;
    float bottom = 0;
};

}  // namespace lumika
