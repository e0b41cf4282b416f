#pragma once

namespace lumika {

struct Canvas {
    bool overrideSorting = false;  // the draw-on-top flag
    int sortingOrder = 0;
};

}  // namespace lumika
