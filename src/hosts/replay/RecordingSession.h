#pragma once

#include <memory>
#include <optional>
#include <ostream>

#include "hosts/replay/Recorder.h"
#include "hosts/replay/ReplayFolder.h"
#include "hosts/replay/Replayer.h"

namespace lumika {

class Driver;
class Engine;
struct HostOptions;
class SimServices;

// A host's run as its command line asks: recorded (--record), played back from a recording
// (--replay), or neither. Made around the services before the engine, attached to the engine
// before it boots, finished after it quits; the same for the headless and the desktop game.
class RecordingSession {
public:
    // Before services.Provide(options.engine): a replay sets the engine's options from the
    // recording. Throws RecordingError for a recording that cannot be read ("FILE:LINE: …") or
    // is refused ("refused: FILE: …"), and std::runtime_error for a recording that cannot be
    // written.
    RecordingSession(HostOptions& options, SimServices& services);
    ~RecordingSession();

    bool IsRecording() const { return recorder_.has_value(); }
    bool IsReplaying() const { return replayer_ != nullptr; }

    // Before Boot.
    void Attach(Engine& engine);
    // A recording hears the commands of `driver` (a script's, the headless game's).
    void ListenTo(Driver& driver);
    // The recording's last line, after the game has quit.
    void Finish();

    // The replay's next frame; false once it is played out (see Replayer::Step).
    bool Step(const std::function<void()>& draw = {});
    ReplayResult Result() const;

private:
    std::optional<Recorder> recorder_;
    std::optional<ReplayFolder> folder_;
    std::unique_ptr<Replayer> replayer_;
    std::unique_ptr<std::ostream> discard_;
    std::unique_ptr<Driver> driver_;
};

}  // namespace lumika
