/*
 * Paints the advert card through SdlCardPainter in canvas units, later shapes covering earlier
 * ones. Draw compares the seconds and output size with what it last painted and does nothing when
 * they match.
 */
#include "hosts/desktop/SdlAdvertCard.h"

#include <string>

#include "hosts/desktop/AdvertStandIn.h"

namespace lumika {

namespace {

using P = SdlCardPainter;

// The close control where AdvertStandIn takes its taps, from the top-left here.
constexpr float kCloseX = AdvertStandIn::kCloseCentre.x;
constexpr float kCloseY = P::kCanvasHeight - AdvertStandIn::kCloseCentre.y;
constexpr float kCloseRadius = AdvertStandIn::kCloseRadius;

}  // namespace

bool SdlAdvertCard::Draw(int secondsLeft) {
    // Begin comes before the comparison because it supplies the output size, which is part of the
    // look.
    const auto [w, h] = paint_.Begin();
    const Look look{secondsLeft, w, h};
    if (drawn_ == look) {
        return false;
    }
    paint_.Background();
    const float cx = P::kCanvasWidth / 2;
    // A radius of half the height makes a pill; its colour is mixed at y 170, the pill's middle
    // (120 + 50).
    paint_.RoundedRect(70, 120, 300, 100, 50, P::Mix(P::BackgroundAt(170), P::kWhite, 0.16f));
    paint_.Text("Реклама", 220, 170, 52, 280, P::kWhite);
    paint_.Disc(kCloseX, kCloseY, kCloseRadius + 5, {0xdc, 0xc4, 0xff, 255});
    paint_.Disc(kCloseX, kCloseY, kCloseRadius, P::kButton);
    paint_.Text("×", kCloseX, kCloseY - 6, 110, 140, P::kWhite);

    paint_.Text("Спасибо, что играете\nв Лумику!", cx, 820, 84, 1100, P::kWhite);
    const float dy = 1480;
    paint_.Disc(cx, dy, 330, P::Mix(P::BackgroundAt(dy), P::kWhite, 0.07f));
    // This darker disc lies 12 units lower, so only its bottom edge shows, as a shadow.
    paint_.Disc(cx, dy + 12, 250, {0x8e, 0x50, 0x06, 255});
    paint_.Disc(cx, dy, 250, {0xf7, 0xb9, 0x2e, 255});
    paint_.Disc(cx, dy, 205, {0xff, 0xd9, 0x57, 255});
    if (secondsLeft > 0) {
        paint_.Text(std::to_string(secondsLeft), cx, dy, 300, 400, P::kInk);
        paint_.Text("Досмотрите до конца,\nчтобы получить награду", cx, 1960, 60, 1100,
                    P::kLavender);
    } else {
        paint_.Text("Готово!", cx, dy, 96, 400, P::kInk);
        paint_.Text("Закройте рекламу,\nчтобы забрать награду", cx, 1960, 60, 1100, P::kLavender);
    }
    drawn_ = look;
    return true;
}

}  // namespace lumika
