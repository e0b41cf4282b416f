#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/Tween.h"

namespace lumika {

// Animations are scene data; the game drives them only through named flags and states.
struct Animator {
    std::map<std::string, bool, std::less<>> flags;
    std::string state;  // the state last played
    bool enabled = true;
    std::vector<Tween> tweens;  // how the flags look on screen (drawn by the desktop game)

    void SetBool(const std::string& name, bool value) { flags[name] = value; }
    bool GetBool(const std::string& name) const {
        auto it = flags.find(name);
        return it != flags.end() && it->second;
    }
    void Play(const std::string& stateName) { state = stateName; }
};

}  // namespace lumika
