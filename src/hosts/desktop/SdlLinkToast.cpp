/*
 * Reports a note's expiry once, by setting its start time back to -1, and paints the pill with its
 * text centred, fitting the canvas anew each time.
 */
#include "hosts/desktop/SdlLinkToast.h"

namespace lumika {

bool SdlLinkToast::Gone(double now) {
    if (shownAt_ < 0 || Up(now)) {
        return false;
    }
    shownAt_ = -1;
    return true;
}

void SdlLinkToast::Draw() {
    paint_.Begin();
    paint_.RoundedRect(kX, kY, kW, kH, kH / 2, kColor);
    paint_.Text(kText, kX + kW / 2, kY + kH / 2, 56, kW - 80, SdlCardPainter::kInk);
}

}  // namespace lumika
