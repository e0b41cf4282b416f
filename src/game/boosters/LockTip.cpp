/*
 * Shows a hint object, reports it and starts a timed sequence that hides it again.
 */
#include "game/boosters/LockTip.h"

#include "game/analytics/EventsAnalytics.h"
#include "game/sound/UnitPeers.h"
#include "platform/scene/Scene.h"

namespace lumika {

void LockTip::Bind(SceneBinder& binder, std::string_view tipName) {
    tip = binder.Object(tipName);
}

void LockTip::Show(void (EventsAnalytics::*report)()) {
    // A second timer could cut short a later showing.
    if (tip->ActiveSelf()) {
        return;
    }
    tip->SetActive(true);
    peers_.Report(report);
    StartSequence(HideLater());
}

Sequence LockTip::HideLater() {
    co_await WaitSeconds(2);
    tip->SetActive(false);
}

}  // namespace lumika
