#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/sdk/RewardedAds.h"
#include "services/sim/OutcomeListener.h"

namespace lumika {

class EffectRecorder;

// When a simulated advert load completes. Auto: successfully, at the end of the frame after
// the one that asked. Fail: the same, but it fails. Manual: when the host says (the driver's
// `ads load ok|fail`).
enum class AdsMode { Auto, Fail, Manual };

// How an advert watched to the end reports its reward, as real services do. Once: rewarded,
// then dismissed. Twice: rewarded twice, then dismissed. Late: dismissed first, the reward at
// the end of the frame after (by the host's `ads reward` alone in manual mode), as services
// that confirm it from their server do.
enum class RewardReport { Once, Twice, Late };

// The rewarded-advert service of the simulator. Every call and every callback is an "ad"
// effect ({"step": "request", "adUnitId": …}, "loaded", "load-failed", "show", "shown",
// "impression", "rewarded", "dismissed", "failed-to-show", "destroyed"). One load waits at a
// time; an advert on screen waits for the host to finish it: watched to the end (rewarded,
// then dismissed), closed early (dismissed) or failing to show.
class SimRewardedAds final : public RewardedAds {
public:
    SimRewardedAds(EffectRecorder& effects, AdsMode mode, RewardReport report = RewardReport::Once);
    ~SimRewardedAds() override;

    std::unique_ptr<RewardedAdLoader> CreateLoader() override;

    // The end of a frame: a load asked for in an earlier frame completes in auto mode, and so
    // does a late reward.
    void FrameEnded();
    // From now on a load also waits until `clock` (seconds) has moved `seconds` past the moment
    // it was asked for: the desktop's adverts take about a second to load, as a network's do,
    // rather than one frame.
    void SetLoadDelay(double seconds, std::function<double()> clock);

    // What the host can do. Each returns false when there is nothing to do it to.
    bool CompleteLoad(bool ok);
    bool Watch();  // as the service's RewardReport says
    bool Watch(RewardReport report);
    // The late reward of an advert watched and closed, now. False when none waits.
    bool DeliverLateReward();
    bool Close();
    bool FailShow();
    bool LoadPending() const;
    bool Showing() const;

    AdsMode mode() const;
    // Hears every load's outcome and every end of an advert on screen.
    void SetOutcomeListener(OutcomeListener listener);

private:
    struct State;
    class Loader;
    class Ad;
    std::shared_ptr<State> state_;
};

}  // namespace lumika
