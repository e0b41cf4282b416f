#pragma once

#include <array>
#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/ComponentRegistry.h"

namespace lumika {

class EventsAnalytics;
class GameObject;
class Image;
class SoundsManager;

// Zooms one of the board's four pictures into a large view, and closes it on a tap. A
// picture tapped while the view is open takes its place.
class PicsTap : public Component {
public:
    static ComponentType Describe();

    void Bind(SceneBinder& binder) override;

    void Pic1Tapped();
    void Pic2Tapped();
    void Pic3Tapped();
    void Pic4Tapped();
    void ExpandedPicTapped();

    std::array<GameObject*, 4> Pics{};
    GameObject* ExpandedPic = nullptr;
    Image* ExpandedPicSprite = nullptr;
    SoundsManager* soundsManager = nullptr;
    // The picture zoomed last, 1 to 4; 0 until the first zoom.
    int32_t TappedPicNum = 0;

private:
    // `report`: the zoom's own report, which names its picture.
    void Zoom(int32_t picture, void (EventsAnalytics::*report)());

    EventsAnalytics* analytics_ = nullptr;
};

}  // namespace lumika
