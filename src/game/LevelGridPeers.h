#pragma once

#include "layout/GridPeers.h"

namespace lumika {

class Component;
class InputTutorial;
class TutorialOverlayLayout;
struct LevelPeers;

// The board sizing's way to the level controller: its input tutorial's check, its overlay's
// layout, and the scene's lists of hard levels.
class LevelGridPeers final : public GridPeers {
public:
    LevelGridPeers(Component& owner, const LevelPeers& peers, InputTutorial& input,
                   TutorialOverlayLayout& overlay)
        : owner_(owner), peers_(peers), input_(input), overlay_(overlay) {}

    void TutorialInputLetter() override;
    void SizeTutorialOverlay(float cw, float ch, int columns, int rows) override;
    const std::vector<int32_t>& HardLevels() const override;
    const std::vector<int32_t>& SuperHardLevels() const override;

private:
    Component& owner_;
    const LevelPeers& peers_;
    InputTutorial& input_;
    TutorialOverlayLayout& overlay_;
};

}  // namespace lumika
