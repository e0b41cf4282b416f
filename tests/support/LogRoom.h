#pragma once

#include <cstdint>

#include "platform/PrefsLogBuffer.h"

namespace lumika::testing {

// While it lives the store's logs may take `bytes` more bytes, as on a disk that is nearly
// full; then the disk has room again.
class LogRoom {
public:
    explicit LogRoom(int64_t bytes) { prefs_log::SetRoomForTests(bytes); }
    ~LogRoom() { prefs_log::SetRoomForTests(-1); }
    LogRoom(const LogRoom&) = delete;
    LogRoom& operator=(const LogRoom&) = delete;
};

}  // namespace lumika::testing
