#pragma once

#include <cstdint>
#include <string>

namespace lumika {

// What the popups of ui/ need to know of the level catalogue, which lives above them; the
// catalogue component implements it and is found by component lookup.
class LevelProgress {
public:
    virtual ~LevelProgress() = default;
    virtual int64_t LevelCount() const = 0;
    // The board's own background sprite, shown while no popup changes it.
    virtual std::string NormalBackground() const = 0;
};

}  // namespace lumika
