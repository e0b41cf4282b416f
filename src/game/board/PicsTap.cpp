/*
 * Opens the zoomed view of a tapped picture and closes it again. The four tap operations differ
 * only in the picture's number and the analytics event, and share Zoom for the rest.
 * ExpandedPicTapped undoes only the showing: the sprite and TappedPicNum stay as the last zoom
 * left them.
 */
#include "game/board/PicsTap.h"

#include <string>

#include "game/analytics/EventsAnalytics.h"
#include "game/levels/LevelPictures.h"
#include "game/sound/SoundsManager.h"
#include "platform/Engine.h"
#include "state/SavedKeys.h"

namespace lumika {

ComponentType PicsTap::Describe() {
    return ComponentTypeBuilder<PicsTap>("PicsTap")
        .Operation("Pic1Tapped", &PicsTap::Pic1Tapped)
        .Operation("Pic2Tapped", &PicsTap::Pic2Tapped)
        .Operation("Pic3Tapped", &PicsTap::Pic3Tapped)
        .Operation("Pic4Tapped", &PicsTap::Pic4Tapped)
        .Operation("ExpandedPicTapped", &PicsTap::ExpandedPicTapped)
        .ReadOnlyField("TappedPicNum", [](const PicsTap& c) { return c.TappedPicNum; })
        .Build();
}

void PicsTap::Bind(SceneBinder& b) {
    Pics = b.Series<4>("Pic");
    // The zoomed view is the one the level controller closes and the tutorial copies.
    ExpandedPic = b.Object("ExpandedPicBox");
    ExpandedPicSprite = b.ImageOf("ExpendedPic");
    // Both components are looked up under the name of this component's own object.
    soundsManager = b.ComponentOf<SoundsManager>(gameObject().Name(), "SoundsManager");
    analytics_ = b.ComponentOf<EventsAnalytics>(gameObject().Name(), "EventsAnalytics");
}

void PicsTap::Pic1Tapped() {
    Zoom(1, &EventsAnalytics::Event_picture_zoom_in_1);
}
void PicsTap::Pic2Tapped() {
    Zoom(2, &EventsAnalytics::Event_picture_zoom_in_2);
}
void PicsTap::Pic3Tapped() {
    Zoom(3, &EventsAnalytics::Event_picture_zoom_in_3);
}
void PicsTap::Pic4Tapped() {
    Zoom(4, &EventsAnalytics::Event_picture_zoom_in_4);
}

// Pictures count from 1, as in LevelPictureSprite. The event comes as a pointer to a member
// function, called on analytics_ at the end.
void PicsTap::Zoom(int32_t picture, void (EventsAnalytics::*report)()) {
    ExpandedPic->SetActive(true);
    // The sprite is worked out from the saved word on each tap, so the view follows a change of
    // level without being told.
    ExpandedPicSprite->sprite =
        LevelPictureSprite(engine().resources(), keys::RightWord.Get(engine().prefs()), picture);
    soundsManager->Play_OdinaryClick();
    TappedPicNum = picture;
    (analytics_->*report)();
}

void PicsTap::ExpandedPicTapped() {
    ExpandedPic->SetActive(false);
    soundsManager->Play_OdinaryClick();
    analytics_->Event_picture_zoom_out();
}

}  // namespace lumika
