#pragma once

#include <functional>
#include <memory>

#include "platform/sdk/JsonAnalytics.h"
#include "platform/sdk/NotificationService.h"
#include "platform/sdk/OffscreenCapture.h"
#include "platform/sdk/ParamAnalytics.h"
#include "platform/sdk/RewardedAds.h"
#include "platform/sdk/ShareSheet.h"
#include "platform/sdk/StoreReview.h"
#include "platform/sdk/UrlOpener.h"

namespace lumika {

class EffectRecorder;
class WallClock;

// The outside services a run talks to. The host builds them (simulated ones in the headless
// game and tests, real ones where the desktop has them) and hands them to the engine; the
// engine includes no implementation. A service the host leaves out behaves like a device
// without it: calls are taken and nothing ever answers.
struct EngineServices {
    std::shared_ptr<JsonAnalytics> jsonAnalytics;
    std::shared_ptr<ParamAnalytics> paramAnalytics;
    std::shared_ptr<UrlOpener> urls;
    std::shared_ptr<RewardedAds> rewardedAds;
    std::shared_ptr<NotificationService> notifications;
    std::shared_ptr<ShareSheet> shareSheet;
    std::shared_ptr<StoreReview> storeReview;
    std::shared_ptr<OffscreenCapture> capture;
    // Runs at the end of every frame, after its commit: where simulated services let the
    // answers that are due arrive. Null: none.
    std::function<void()> afterFrame;

    // Puts an absent service into every slot left empty.
    void FillAbsent();
};

// How a host makes its services, once the engine's effect recorder and wall clock exist
// (simulated services record what they are asked as effects, and keep the device's time).
using ServiceFactory =
    std::function<EngineServices(EffectRecorder& effects, const WallClock& clock)>;

}  // namespace lumika
