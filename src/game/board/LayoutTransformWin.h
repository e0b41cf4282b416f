#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace lumika {

class RectTransform;

// The lift of the win screen's panel: 70 density-independent units in pixels, taken as
// layout units as they are. 0 when the density is unknown.
float WinPanelLiftFor(float dpi);

// Lifts the bottom edge of the win screen's panel, on its first frame.
class LayoutTransformWin : public Component {
public:
    static ComponentType Describe();

    void Start() override;

    RectTransform* rectransform = nullptr;
    float bottom = 0;
};

}  // namespace lumika
