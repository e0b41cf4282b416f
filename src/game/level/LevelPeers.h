#pragma once

#include <string_view>

#include "game/winscreen/WinScreenPeers.h"

namespace lumika {

class LevelsDic;

// The components beside the level controller that its own units call: the win screen's peers
// and the level catalogue. Found once when the scene binds (each is required there) and shared
// by every unit; the units of a feature folder see only their part.
struct LevelPeers : WinScreenPeers {
    LevelsDic* levelsDic = nullptr;

    void Bind(SceneBinder& binder, std::string_view objectName);
};

}  // namespace lumika
