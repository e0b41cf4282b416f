/*
 * Writes a run to a file as JSON lines: a header with the starting conditions, then a line for
 * each input, service outcome and commit, stamped with the frame count. The engine, the driver and
 * the simulated services call in through listeners, and state_ decides whether a call may still
 * write. Changes of clock, zone and network are found by comparing them with remembered values,
 * and are written ahead of the event that follows them. Attach must come before StoreOpened, which
 * reads the engine and writes the header.
 */
#include "hosts/replay/Recorder.h"

#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <variant>

#include "hosts/headless/Driver.h"
#include "hosts/replay/Recording.h"
#include "platform/Engine.h"
#include "services/sim/SimServices.h"

namespace lumika {

using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// The starting save as the header holds it.
auto SaveOf(const Prefs& prefs) {
    // The map sorts the keys, so the same save gives the same text whatever order ForEach visits
    // it in. The variant keeps integers and texts apart.
    std::map<std::string, std::variant<int32_t, std::string>> rows;
    prefs.ForEach(
        [&rows](std::string_view key, Prefs::ValueType type, std::string_view text, int32_t value) {
            if (type == Prefs::ValueType::Int) {
                rows[std::string(key)] = value;
            } else if (type == Prefs::ValueType::Text) {
                rows[std::string(key)] = std::string(text);
            }
        });
    return rows;
}

std::optional<json> LegacyOf(const EngineOptions& options) {
    if (!options.legacyFile) {
        return std::nullopt;
    }
    // Boot has read it by now; a file it could not read stopped the run before the store.
    std::ifstream in(*options.legacyFile);
    // With exceptions turned off, text that is not JSON gives a discarded value instead of a
    // throw, and the header then goes without a legacy part.
    json legacy = json::parse(in, nullptr, false);
    return legacy.is_discarded() ? std::nullopt : std::optional<json>(legacy);
}

// Names the phase for an outcome's "at". Outcome does not ask for BetweenFrames, so the default
// stands for the other phases inside a frame.
const char* PhaseName(Engine::Phase phase) {
    switch (phase) {
        case Engine::Phase::Drawing:
            return "draw";
        case Engine::Phase::EndOfFrame:
            return "end";
        default:
            return "frame";
    }
}

}  // namespace

// Mode "wb" empties an existing file and keeps line ends as written. If the constructor throws,
// the destructor does not run, so fclose is never given a null file.
Recorder::Recorder(const std::filesystem::path& file)
    : file_(file), out_(std::fopen(file.c_str(), "wb")) {
    if (out_ == nullptr) {
        throw std::runtime_error("cannot write the recording " + file.string());
    }
}

// Closes the file without an end line; that comes only from Finish.
Recorder::~Recorder() {
    std::fclose(out_);
}

void Recorder::ListenTo(SimServices& services) {
    // The callback holds a bare pointer to this recorder, so the recorder must live as long as the
    // services may report outcomes.
    services.ListenToOutcomes([this](const json& outcome) { Outcome(outcome); });
}

void Recorder::Attach(Engine& engine) {
    engine_ = &engine;
    engine.SetInputListener(this);
}

void Recorder::ListenTo(Driver& driver) {
    driver.SetCommandListener([this](std::string_view command, std::string_view line) {
        if (!Writing()) {
            return;
        }
        // Writes the clock, zone or network changes left by earlier steps first, so that the lines
        // stand in the order in which things happened.
        NoteChanges();
        ordered_json written = Line();
        if (command == "save") {
            written["commit"] = true;  // the export's commit; the file is none of the run's
        } else {
            written["driver"] = line;
        }
        Write(std::move(written));
    });
}

void Recorder::StoreOpened(Prefs& prefs) {
    const EngineOptions& options = engine_->Options();
    RecordingHeader header;
    header.build = BuildVersion();
    header.data = DataFingerprint(options);
    header.seed = options.seed;
    header.startUtcTicks = engine_->wallClock().UtcTicks();
    header.startSubTick = engine_->wallClock().SubTick();
    header.utcOffsetMinutes = engine_->wallClock().UtcOffsetMinutes();
    header.screen = options.screen;
    header.net = engine_->application().internetReachability;
    header.deviceId = options.deviceUniqueIdentifier;
    header.operatingSystem = options.operatingSystem;
    header.deviceModel = options.deviceModel;
    header.fieldOverrides = options.fieldOverrides;
    header.legacy = LegacyOf(options);
    // An empty store leaves the save out of the header altogether.
    if (prefs.KeyCount() > 0) {
        header.save = SaveOf(prefs);
    }
    state_ = State::Writing;
    // The remembered values now match the header, so NoteChanges writes nothing until one of them
    // moves.
    Remember();
    Write(header.ToJson());
}

void Recorder::FrameStarting() {
    NoteChanges();
}

// Takes the values at the end of the frame as the new baseline. The clock's own advance during a
// frame is thus not written as a change; only moves made between frames are.
void Recorder::FrameEnded() {
    Remember();
}

void Recorder::Tapped(Vec2 point, std::string_view key) {
    if (!Writing()) {
        return;
    }
    NoteChanges();
    ordered_json line = Line();
    line["tap"] = {point.x, point.y};
    // The key is present only when the tap came from one, which sets it apart from a plain tap at
    // the same point.
    if (!key.empty()) {
        line["key"] = key;
    }
    Write(std::move(line));
}

void Recorder::LifecycleCalled(Lifecycle call, bool value) {
    if (!Writing()) {
        return;
    }
    NoteChanges();
    ordered_json line = Line();
    line[call == Lifecycle::Pause ? "pause" : call == Lifecycle::Focus ? "focus" : "quit"] = value;
    Write(std::move(line));
}

void Recorder::Committed() {
    if (state_ == State::Importing) {
        state_ = State::Done;  // the import's commit of what the run had pending: the last line
    } else if (state_ != State::Writing) {
        return;
    }
    ordered_json line = Line();
    // Digest and key count are taken from the store as it stands at this commit.
    line["digest"] = Prefs::DigestText(engine_->prefs().Digest());
    line["keys"] = engine_->prefs().KeyCount();
    Write(std::move(line));
}

// An import ends the recorded run: its save is none of the run's making, and the game that ran
// on the old one's memory goes no further.
void Recorder::StoreReplacing() {
    if (!Writing()) {
        return;
    }
    // Pending changes must go out while the state still allows writing. From Importing, Committed
    // lets one more line through and then sets Done.
    NoteChanges();
    ordered_json line = Line();
    line["import"] = true;
    Write(std::move(line));
    state_ = State::Importing;
}

void Recorder::Outcome(const json& outcome) {
    if (!Writing()) {
        return;
    }
    ordered_json line = Line();
    // Between frames, pending changes are written before the outcome and "at" is left out. Inside
    // a frame NoteChanges would do nothing, and "at" tells in which phase the outcome came.
    if (engine_->phase() == Engine::Phase::BetweenFrames) {
        NoteChanges();
    } else {
        line["at"] = PhaseName(engine_->phase());
    }
    for (const auto& [key, value] : outcome.items()) {
        line[key] = value;
    }
    Write(std::move(line));
}

void Recorder::Finish() {
    if (!Writing()) {
        return;
    }
    // Set before the line is written, so a second Finish adds nothing. After an import this point
    // is not reached, and the run has no end line.
    state_ = State::Done;
    ordered_json line = Line();
    line["end"] = true;
    line["digest"] = Prefs::DigestText(engine_->prefs().Digest());
    line["keys"] = engine_->prefs().KeyCount();
    Write(std::move(line));
}

void Recorder::NoteChanges() {
    // Inside a frame the clock moves by itself, so differences seen there are not noted.
    if (!Writing() || engine_->phase() != Engine::Phase::BetweenFrames) {
        return;
    }
    const WallClock& clock = engine_->wallClock();
    // With 100 remembered and 150 now at frame 7, the line is {"f":7,"clock":150}. A missing
    // "subTick" means 0.
    if (clock.UtcTicks() != ticks_ || clock.SubTick() != subTick_) {
        ordered_json line = Line();
        line["clock"] = clock.UtcTicks();
        if (clock.SubTick() != 0) {
            line["subTick"] = clock.SubTick();
        }
        Write(std::move(line));
    }
    if (clock.UtcOffsetMinutes() != offset_) {
        ordered_json line = Line();
        // The zone is written in minutes: 180 for +03:00.
        line["tz"] = clock.UtcOffsetMinutes();
        Write(std::move(line));
    }
    if (engine_->application().internetReachability != net_) {
        ordered_json line = Line();
        line["net"] = ReachabilityName(engine_->application().internetReachability);
        Write(std::move(line));
    }
    // Without this, the same change would be written again at the next event.
    Remember();
}

void Recorder::Remember() {
    ticks_ = engine_->wallClock().UtcTicks();
    subTick_ = engine_->wallClock().SubTick();
    offset_ = engine_->wallClock().UtcOffsetMinutes();
    net_ = engine_->application().internetReachability;
}

ordered_json Recorder::Line() const {
    // An ordered_json keeps keys in the order they were added, so "f" leads each line.
    return {{"f", engine_->frameClock().FrameCount()}};
}

// Flushed line by line: a kill loses at most the line it cut.
void Recorder::Write(ordered_json line) {
    // Indent -1 keeps the record on one line, as line breaks inside strings are escaped. The
    // replace handler puts a substitute character for invalid UTF-8, where the default would
    // throw.
    const std::string text = line.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
    std::fwrite(text.data(), 1, text.size(), out_);
    std::fflush(out_);
}

}  // namespace lumika
