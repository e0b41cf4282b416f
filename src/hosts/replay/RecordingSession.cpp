/*
 * Puts a recorder, a replayer or neither around a host's run and passes the host's calls on to
 * whichever exists. For a replay, the constructor reads the recording and rewrites the engine's
 * options, Attach then ties the replayer to the engine, and Step plays frame by frame.
 */
#include "hosts/replay/RecordingSession.h"

#include "hosts/common/HostOptions.h"
#include "hosts/headless/Driver.h"
#include "platform/Engine.h"
#include "services/sim/SimServices.h"

namespace lumika {

RecordingSession::RecordingSession(HostOptions& options, SimServices& services) {
    if (options.recordFile) {
        recorder_.emplace(*options.recordFile);
        recorder_->ListenTo(services);
    }
    if (!options.replayFile) {
        return;
    }
    const std::filesystem::path& file = *options.replayFile;
    Recording recording = ReadRecording(file);
    folder_.emplace();
    replayer_ = std::make_unique<Replayer>(std::move(recording), services);
    // Only Prepare's errors get the "refused" prefix; those of ReadRecording already carry their
    // file.
    try {
        replayer_->Prepare(options.engine, folder_->path(), options.force);
    } catch (const RecordingError& e) {
        throw RecordingError("refused: " + file.string() + ": " + e.what());
    }
}

// Defaulted here, where Driver is a complete type, as deleting driver_ requires.
RecordingSession::~RecordingSession() = default;

void RecordingSession::Attach(Engine& engine) {
    if (recorder_) {
        recorder_->Attach(engine);
    }
    if (replayer_) {
        // Nobody reads the replayed run's outward effects; they are not kept.
        engine.effects().SetKeepRecorded(false);
        // The recorded tester's commands run on a driver of the replay's own.
        discard_ = std::make_unique<std::ostream>(nullptr);
        // The stream has no buffer, so the driver's output goes nowhere. discard_ is declared
        // before driver_ and thus outlives it.
        driver_ = std::make_unique<Driver>(engine, *discard_);
        replayer_->Attach(engine, *driver_);
    }
}

void RecordingSession::ListenTo(Driver& driver) {
    if (recorder_) {
        recorder_->ListenTo(driver);
    }
}

void RecordingSession::Finish() {
    if (recorder_) {
        recorder_->Finish();
    }
}

bool RecordingSession::Step(const std::function<void()>& draw) {
    return replayer_ && replayer_->Step(draw);
}

ReplayResult RecordingSession::Result() const {
    return replayer_ ? replayer_->Result() : ReplayResult{};
}

}  // namespace lumika
