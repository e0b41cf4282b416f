#pragma once

#include "layout/GridPeers.h"

namespace lumika {

struct LevelPeers;

// The board sizing's way to the level controller and the scene's lists of hard levels.
class LevelGridPeers final : public GridPeers {
public:
    explicit LevelGridPeers(const LevelPeers& peers) : peers_(peers) {}

    void TutorialInputLetter() override;
    const std::vector<int32_t>& HardLevels() const override;
    const std::vector<int32_t>& SuperHardLevels() const override;

private:
    const LevelPeers& peers_;
};

}  // namespace lumika
