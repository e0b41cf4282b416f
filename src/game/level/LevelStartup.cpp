/*
 * Counts down by frame time and saves the last-seen time from the wall clock whenever the count
 * has gone below zero.
 */
#include "game/level/LevelStartup.h"

#include "platform/Engine.h"
#include "state/GameDates.h"
#include "state/SavedKeys.h"

namespace lumika {

void LevelStartup::Describe(UnitTable<LevelStartup>& table) {
    table.Field("LeftTimeBeforeSave", &LevelStartup::LeftTimeBeforeSave)
        .Field("StartFlowFinishedLevelDic", &LevelStartup::StartFlowFinishedLevelDic);
}

void LevelStartup::CountDownLastSeen() {
    if (LeftTimeBeforeSave > 0) {
        LeftTimeBeforeSave -= static_cast<float>(engine().frameClock().DeltaTime());
        // Landing exactly on 0 would stop the countdown for good; keep it running.
        if (LeftTimeBeforeSave == 0) {
            LeftTimeBeforeSave = -0.0001f;
        }
    } else if (LeftTimeBeforeSave < 0) {
        // Reached one frame after the count went negative: 0.01 less a 0.02 frame gives -0.01, and
        // the next frame saves and restarts at 60.
        LeftTimeBeforeSave = 60;
        SaveLastSeen(prefs(), engine().wallClock());
    }
}

}  // namespace lumika
