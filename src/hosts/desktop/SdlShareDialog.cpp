/*
 * Paints the dialog of the open share and repaints it only when its look differs. Draw reduces
 * what it would show to the share's number, the copied flag and the output's size, and compares
 * that with the look painted last. On a difference it paints from back to front and stores the new
 * look. The stored look outlasts the share, so once something else has painted over the output,
 * Forget must be called before Draw will paint the same look again.
 */
#include "hosts/desktop/SdlShareDialog.h"

#include <SDL_image.h>

#include <algorithm>

#include "hosts/desktop/ShareStandIn.h"
#include "platform/Log.h"
#include "services/sim/SimShareSheet.h"

namespace lumika {

namespace {

using P = SdlCardPainter;
using S = ShareStandIn;

}  // namespace

// The texture belongs to renderer_, so the dialog must be destroyed before the renderer is.
SdlShareDialog::~SdlShareDialog() {
    if (picture_ != nullptr) {
        SDL_DestroyTexture(picture_);
    }
}

SDL_Texture* SdlShareDialog::PictureOf(int share, const std::filesystem::path& file) {
    if (pictureShare_ != share) {
        if (picture_ != nullptr) {
            SDL_DestroyTexture(picture_);
        }
        picture_ = IMG_LoadTexture(renderer_, file.c_str());
        if (picture_ == nullptr) {
            Log::Line("the share dialog cannot show " + file.string() + ": " + IMG_GetError());
        }
        // Set after a failed load too, so an unreadable picture is tried and logged once per
        // share, not on every redraw.
        pictureShare_ = share;
    }
    return picture_;
}

void SdlShareDialog::Button(const std::string& label, float x, float y, float w, float h) {
    // Painted first and 12 units lower, so the button's face leaves only a darker lower edge
    // showing.
    paint_.RoundedRect(x, y + 12, w, h, h / 2, {0x4a, 0x1a, 0x8c, 255});
    paint_.RoundedRect(x, y, w, h, h / 2, P::kButton);
    paint_.Text(label, x + w / 2, y + h / 2, 54, w - 80, P::kWhite);
}

bool SdlShareDialog::Draw(const SimShareSheet& sheet, const ShareStandIn& standIn) {
    const auto [w, h] = paint_.Begin();
    const Look look{sheet.Count(), standIn.Copied(), w, h};
    if (drawn_ == look || !sheet.Open()) {
        return false;
    }
    const ShareSheet::Request& request = *sheet.Open();
    const float cx = P::kCanvasWidth / 2;
    paint_.Background();
    paint_.Text("Поделиться", 400, 170, 72, 700, P::kWhite);
    paint_.Disc(S::kCloseCentre.x, S::kCloseCentre.y, S::kCloseRadius + 5, {0xdc, 0xc4, 0xff, 255});
    paint_.Disc(S::kCloseCentre.x, S::kCloseCentre.y, S::kCloseRadius, P::kButton);
    paint_.Text("×", S::kCloseCentre.x, S::kCloseCentre.y - 6, 110, 140, P::kWhite);
    // standIn must watch the same sheet as the one passed in: its answer is what allows
    // request.file to be dereferenced below.
    const bool picture = standIn.HasPicture();
    const float textY = picture ? S::kTextWithPicture : S::kTextAlone;
    if (picture) {
        // The picture keeps its shape inside the box (screens differ in theirs).
        S::Box box = S::kPicture;
        SDL_Texture* texture = PictureOf(sheet.Count(), *request.file);
        int tw = 0;
        int th = 0;
        if (texture != nullptr && SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) == 0 &&
            tw > 0 && th > 0) {
            // The smaller ratio makes both sides fit. A 1112 x 1236 picture in the 556 x 1236 box
            // gets min(0.5, 1) = 0.5, so it is drawn 556 x 618 with its top at 330 + 309 = 639.
            // Without a texture the box keeps its full size and the frame stays empty.
            const float scale =
                std::min(box.w / static_cast<float>(tw), box.h / static_cast<float>(th));
            const float fw = static_cast<float>(tw) * scale;
            const float fh = static_cast<float>(th) * scale;
            box = {box.x + (box.w - fw) / 2, box.y + (box.h - fh) / 2, fw, fh};
        }
        paint_.RoundedRect(box.x - 18, box.y - 18, box.w + 36, box.h + 36, 40,
                           P::Mix(P::BackgroundAt(box.y), P::kWhite, 0.25f));
        if (texture != nullptr) {
            paint_.Picture(texture, box.x, box.y, box.w, box.h);
        }
    }
    paint_.Text(request.text, cx, textY, 60, 1100, P::kWhite);
    paint_.Text(request.url, cx, textY + 160, 34, 1200, P::kLavender);
    const S::Box& copy = picture ? S::kCopyWithPicture : S::kCopyAlone;
    Button(standIn.Copied() ? "Скопировано!" : "Скопировать текст и ссылку", copy.x, copy.y, copy.w,
           copy.h);
    if (picture) {
        Button("Открыть папку со снимком", S::kFolder.x, S::kFolder.y, S::kFolder.w, S::kFolder.h);
    }
    drawn_ = look;
    return true;
}

}  // namespace lumika
