#include "game/LevelStartup.h"

#include "platform/DateTimeCodec.h"
#include "platform/Engine.h"
#include "state/SavedKeys.h"

namespace lumika {

void LevelStartup::Describe(UnitTable<LevelStartup>& table) {
    table.Field("LeftTimeBeforeSave", &LevelStartup::LeftTimeBeforeSave)
        .Field("RewardTimeToNextLoading", &LevelStartup::RewardTimeToNextLoading)
        .Field("StartFlowFinishedLevelDic", &LevelStartup::StartFlowFinishedLevelDic)
        .Field("ShopRewordTimeBlockFinish", &LevelStartup::ShopRewordTimeBlockFinish);
}

void LevelStartup::CountDownLastSeen() {
    if (LeftTimeBeforeSave > 0) {
        LeftTimeBeforeSave -= static_cast<float>(engine().frameClock().DeltaTime());
        // Landing exactly on 0 would stop the countdown for good; keep it running.
        if (LeftTimeBeforeSave == 0) {
            LeftTimeBeforeSave = -0.0001f;
        }
    } else if (LeftTimeBeforeSave < 0) {
        // Running out and saving take two calls: 0.01 s left less a 0.016 s frame gives -0.006,
        // and the next call lands here, restarts at 60 and writes the time.
        LeftTimeBeforeSave = 60;
        const WallClock& clock = engine().wallClock();
        keys::sysString.Set(prefs(), EncodeLastSeen(clock.LocalTicks(), clock.UtcOffsetMinutes()));
    }
}

void LevelStartup::CheckShopRewardBlock() {
    ShopRewordTimeBlockFinish = keys::ShopRewordTimeBlockFinish.Get(prefs());
    const auto blockEnd = ParseShopDate(ShopRewordTimeBlockFinish);
    // An unreadable block time counts as over: the offer must not stay locked for good.
    if (!blockEnd || *blockEnd < engine().wallClock().LocalTicks()) {
        keys::Event_rewarded_ad_timer.Set(prefs(), false);
    }
    // While the block runs, the shop's own timer takes over (it comes with the shop).
}

}  // namespace lumika
