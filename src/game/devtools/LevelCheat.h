#pragma once

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace lumika {

class Text;

// The tester's level panel: six buttons that move the saved level number, and its text. The
// board keeps its level; the new number takes effect at the next level start or move on.
class LevelCheat : public Component {
public:
    static ComponentType Describe();

    void Bind(SceneBinder& binder) override;
    void Start() override;
    void Update() override;

    void minus100() { Shift(-100); }
    void minus10() { Shift(-10); }
    void minus1() { Shift(-1); }
    void plus1() { Shift(1); }
    void plus10() { Shift(10); }
    void plus100() { Shift(100); }

    Text* currentlevel = nullptr;
    // Players never see the panel; a tester's build or command line turns it on.
    bool PanelShown = false;

private:
    void Shift(int32_t step);
    void ShowLevel();
};

}  // namespace lumika
