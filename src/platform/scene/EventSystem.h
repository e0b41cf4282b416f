#pragma once

namespace lumika {

// The engine's input dispatcher: while disabled, taps reach nothing.
struct EventSystem {
    bool enabled = true;
};

}  // namespace lumika
