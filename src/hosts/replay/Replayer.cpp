/*
 * Plays a recording back against a live engine and notes the first point where the two runs part.
 * Prepare sets the engine's options from the header, Attach makes the replayer the engine's input
 * listener, and StoreOpened fills the store with the starting save. After that one cursor, next_,
 * walks the recorded lines: Step applies inputs between frames, ApplyInFrame hands over answers
 * inside a frame, and Committed checks each commit the engine reports against the line at the
 * cursor. A divergence is remembered and play goes on, while a line that cannot be read as JSON of
 * the expected shape throws.
 */
#include "hosts/replay/Replayer.h"

#include <fstream>

#include "hosts/headless/Driver.h"
#include "platform/Engine.h"
#include "services/sim/SimServices.h"

namespace lumika {

using nlohmann::json;

namespace {

// The rows of the starting save, as the store's digest reads them.
std::vector<Prefs::Row> RowsOf(const RecordingHeader& header) {
    std::vector<Prefs::Row> rows;
    // A fresh run gives no rows, just like an empty store, so both start from the same digest. The
    // side of a row that its type does not use is left empty or 0.
    for (const auto& [key, value] : header.save.value_or(decltype(header.save)::value_type{})) {
        if (const auto* number = std::get_if<int32_t>(&value)) {
            rows.push_back({key, Prefs::ValueType::Int, "", *number});
        } else {
            rows.push_back({key, Prefs::ValueType::Text, std::get<std::string>(value), 0});
        }
    }
    return rows;
}

// Each input line by the key that names it, as the recorder writes them; any other line is an
// answer for the services.
using ApplyInput = void (*)(Engine&, Driver&, const json&);
// Apply runs the first entry whose key the line contains, so the order counts for a line with
// several of these keys. The "commit" entry makes the replay commit; a line with a "digest" is
// instead a commit to compare with, and KindOf keeps it from coming here.
constexpr std::pair<const char*, ApplyInput> kInputs[] = {
    {"tap",
     [](Engine& e, Driver&, const json& l) {
         const json& p = l.at("tap");
         e.Tap({p.at(0).get<float>(), p.at(1).get<float>()}, l.value("key", ""));
     }},
    {"pause", [](Engine& e, Driver&, const json& l) { e.Pause(l.at("pause").get<bool>()); }},
    {"focus", [](Engine& e, Driver&, const json& l) { e.Focus(l.at("focus").get<bool>()); }},
    {"quit", [](Engine& e, Driver&, const json&) { e.Quit(); }},
    {"clock",
     [](Engine& e, Driver&, const json& l) {
         e.wallClock().Restore(l.at("clock").get<int64_t>(), l.value("subTick", 0.0));
     }},
    {"tz", [](Engine& e, Driver&,
              const json& l) { e.wallClock().SetUtcOffsetMinutes(l.at("tz").get<int>()); }},
    {"net",
     [](Engine& e, Driver&, const json& l) {
         const auto net = ReachabilityNamed(l.at("net").get<std::string>());
         e.application().internetReachability = net.value_or(Reachability::Wifi);
     }},
    {"driver", [](Engine&, Driver& d, const json& l) { d.Run(l.at("driver").get<std::string>()); }},
    {"commit", [](Engine& e, Driver&, const json&) { e.prefs().Commit(); }},
    {"import", [](Engine& e, Driver&, const json&) { e.prefs().Commit(); }},
};

// An answer as the services take it: the line without its frame and place.
json OutcomeOf(const json& line) {
    // Works on a copy, because the recorded line is still needed for messages and for Result.
    json outcome = line;
    outcome.erase("f");
    outcome.erase("at");
    return outcome;
}

}  // namespace

json ReplayResult::ToJson() const {
    return {{"event", "replay"},
            {"frames", frames},
            {"digest", digest},
            {"keys", keys},
            {"recordedDigest", recordedDigest},
            {"recordedKeys", recordedKeys},
            {"ended", ended},
            {"matches", Matches()},
            {"divergence", divergence ? json(*divergence) : json(nullptr)}};
}

// Names the first divergence when there is one, and otherwise sets the two final digests and key
// counts side by side.
std::string ReplayMismatch(const std::filesystem::path& file, const ReplayResult& result) {
    return "the replay of " + file.string() + " ended elsewhere than the run: " +
           result.divergence.value_or("its store is " + result.digest + " (" +
                                      std::to_string(result.keys) + " keys), the run's " +
                                      result.recordedDigest + " (" +
                                      std::to_string(result.recordedKeys) + " keys)");
}

// The callback holds this and uses engine_, which is null until Attach. So the replayer must stay
// where it is in memory, and the services may call back only once it is attached. The starting
// digest is what Result reports for a run that recorded no digest.
Replayer::Replayer(Recording recording, SimServices& services)
    : recording_(std::move(recording)), services_(services) {
    services_.ReplayOutcomes([this] { ApplyInFrame("end"); });
    startDigest_ = Prefs::DigestText(Prefs::DigestOf(RowsOf(recording_.header)));
    startKeys_ = recording_.header.save ? recording_.header.save->size() : 0;
}

// Both checks come before the first change, so a refused recording leaves the options as they
// were. The fingerprint has to be taken from the options as the host set them, for it reads the
// data files they name. With force, a mismatch is let through.
void Replayer::Prepare(EngineOptions& options, const std::filesystem::path& folder,
                       bool force) const {
    const RecordingHeader& h = recording_.header;
    if (!force && h.build != BuildVersion()) {
        throw RecordingError("recorded by build " + h.build + ", and this is build " +
                             BuildVersion() +
                             ": its replay would be another run (--force "
                             "plays it all the same)");
    }
    if (const std::string data = DataFingerprint(options); !force && h.data != data) {
        throw RecordingError("recorded on data " + h.data + ", and these data are " + data +
                             ": its replay would be another run (--force plays it all the same)");
    }
    options.seed = h.seed;
    options.startUtcTicks = h.startUtcTicks;
    options.utcOffsetMinutes = h.utcOffsetMinutes;
    options.screen = h.screen;
    options.deviceUniqueIdentifier = h.deviceId;
    options.operatingSystem = h.operatingSystem;
    options.deviceModel = h.deviceModel;
    options.fieldOverrides = h.fieldOverrides;
    // The save folder is swapped and the cache folder and legacy file are cleared, so the host's
    // own choices do not carry over into the replay.
    options.saveDir = folder;
    options.cacheDir.reset();
    options.legacyFile.reset();
    if (h.legacy) {
        options.legacyFile = folder / "legacy.json";
        // The stream is a temporary, so the file is written out and closed by the end of this
        // statement, before the engine can look for it.
        std::ofstream(*options.legacyFile) << h.legacy->dump();
    }
}

void Replayer::Attach(Engine& engine, Driver& driver) {
    engine_ = &engine;
    driver_ = &driver;
    engine.SetInputListener(this);
    // The header's clock to the tick's fraction, and its network, before anything reads them.
    engine.wallClock().Restore(recording_.header.startUtcTicks, recording_.header.startSubTick);
    engine.application().internetReachability = recording_.header.net;
}

void Replayer::StoreOpened(Prefs& prefs) {
    for (const Prefs::Row& row : RowsOf(recording_.header)) {
        if (row.type == Prefs::ValueType::Int) {
            prefs.SetInt(row.key, row.number);
        } else {
            prefs.SetString(row.key, row.text);
        }
    }
    prefs.Commit();
    // Set here so that a replay that never commits still reports the store it started with.
    committedDigest_ = Prefs::DigestText(prefs.Digest());
    committedKeys_ = prefs.KeyCount();
}

// The order of the tests matters. An end line may carry a "digest" too, and must not be taken for
// a commit; likewise a line with "at" is an answer whatever else it holds.
Replayer::Kind Replayer::KindOf(const json& line) {
    if (line.contains("end")) {
        return Kind::End;
    }
    if (line.contains("at")) {
        return Kind::InFrame;
    }
    return line.contains("digest") ? Kind::Commit : Kind::Input;
}

uint64_t Replayer::FrameOf(size_t index) const {
    return recording_.lines[index].at("f").get<uint64_t>();
}

// The first SkipMissed clears what the last frame should have used up, and the second clears
// commits that the inputs just applied should have made. Without the second, a missed commit would
// stay at the cursor and hold up the answers of the coming frame.
bool Replayer::Step(const std::function<void()>& draw) {
    SkipMissed();
    ApplyInputsDue();
    SkipMissed();
    if (Done()) {
        return false;
    }
    // Answers recorded at "draw" are given before the host draws, so its picture shows their
    // effect.
    engine_->Frame(Driver::kFrameSeconds, [&] {
        ApplyInFrame("draw");
        if (draw) {
            draw();
        }
    });
    return true;
}

// Passes over lines whose moment is gone, noting each as a divergence. With the frame count at 5,
// a commit or an answer of frame 5 still at the cursor is missed, since that frame is behind, but
// an input of frame 5 is due now and only one of frame 4 is missed. It stops at the first line
// that can still happen, which keeps the lines in order.
void Replayer::SkipMissed() {
    while (!Done()) {
        const uint64_t f = FrameOf(next_);
        const uint64_t now = engine_->frameClock().FrameCount();
        const json& line = recording_.lines[next_];
        const Kind kind = KindOf(line);
        if (kind == Kind::Commit && f <= now) {
            Diverged("the run committed " + line.value("digest", "") + " in frame " +
                     std::to_string(f) + ", the replay did not commit");
        } else if (kind == Kind::InFrame && f <= now) {
            Diverged("the answer " + OutcomeOf(line).dump() + " of frame " + std::to_string(f) +
                     " came at no point of the replay");
        } else if ((kind == Kind::Input || kind == Kind::End) && f < now) {
            Diverged("the input of line " + std::to_string(next_ + 2) + " belongs to frame " +
                     std::to_string(f) + ", which the replay has passed");
        } else {
            return;
        }
        ++next_;
    }
}

void Replayer::ApplyInputsDue() {
    while (!Done() && FrameOf(next_) == engine_->frameClock().FrameCount()) {
        const json& line = recording_.lines[next_];
        const Kind kind = KindOf(line);
        if (kind != Kind::Input && kind != Kind::End) {
            return;
        }
        // The cursor moves before the input is applied: an input such as a pause can commit at
        // once, and Committed then expects the commit's own line at next_. An end line is passed
        // without doing anything.
        ++next_;
        if (kind == Kind::Input) {
            Apply(line);
        }
    }
}

// Gives the services the answers recorded for this frame at the point named by at, "draw" from
// Step or "end" from the services' callback. An answer for the other point stops the loop and
// waits; if its point has gone by, SkipMissed reports it.
void Replayer::ApplyInFrame(const char* at) {
    const uint64_t now = engine_->frameClock().FrameCount();
    while (!Done() && FrameOf(next_) == now) {
        const json& line = recording_.lines[next_];
        const Kind kind = KindOf(line);
        if (kind == Kind::InFrame && line.value("at", "") == at) {
            ++next_;
            Apply(line);
        } else if (kind == Kind::Commit && std::string_view(at) == "end") {
            ++next_;
            Diverged("the run committed " + line.value("digest", "") + " in frame " +
                     std::to_string(now) + ", the replay did not commit");
        } else {
            return;
        }
    }
}

void Replayer::Committed() {
    // The last input of a killed run may have made a commit whose line the kill cut off (a
    // pause, a quit): whether it reached the store no line tells, so the replay ends on the
    // last commit recorded.
    if (Done() && !recording_.ended) {
        return;
    }
    // Taken before the comparison, so Result tells what the replay really committed even when it
    // differs from the run.
    committedDigest_ = Prefs::DigestText(engine_->prefs().Digest());
    committedKeys_ = engine_->prefs().KeyCount();
    const uint64_t now = engine_->frameClock().FrameCount();
    // Done() is asked first, as next_ may be past the last line. On a commit the run did not make,
    // the cursor stays put, and the recorded line there can still match later.
    if (Done() || KindOf(recording_.lines[next_]) != Kind::Commit || FrameOf(next_) != now) {
        Diverged("the replay committed " + committedDigest_ + " in frame " + std::to_string(now) +
                 ", where the run did not commit");
        return;
    }
    // The line is used up whether or not it agrees, so one differing commit does not shift the
    // ones after it.
    const json& line = recording_.lines[next_++];
    if (line.value("digest", "") != committedDigest_ || line.value("keys", 0u) != committedKeys_) {
        Diverged("in frame " + std::to_string(now) + " the run committed " +
                 line.value("digest", "") + " (" + std::to_string(line.value("keys", 0u)) +
                 " keys), the replay " + committedDigest_ + " (" + std::to_string(committedKeys_) +
                 " keys)");
    }
}

// Tries the line as an input first and otherwise offers it to the services; an answer they do not
// take is a divergence. The callers have already moved next_ on.
void Replayer::Apply(const json& line) {
    try {
        for (const auto& [key, apply] : kInputs) {
            if (line.contains(key)) {
                apply(*engine_, *driver_, line);
                // The import committed what the run had pending, and the run ended there.
                stopped_ = std::string_view(key) == "import";
                return;
            }
        }
        if (!services_.ApplyOutcome(OutcomeOf(line))) {
            Diverged("in frame " + std::to_string(engine_->frameClock().FrameCount()) +
                     " nothing waited for the answer " + OutcomeOf(line).dump());
        }
    } catch (const json::exception& e) {
        // next_ is already one past the line, so + 1 gives the file's line: for index 3, next_ is
        // 4 and the line is 5.
        throw RecordingError("line " + std::to_string(next_ + 1) + ": " + e.what());
    }
}

// Keeps the first divergence only, since later ones may merely follow from it.
void Replayer::Diverged(const std::string& what) {
    if (!divergence_) {
        divergence_ = what;
    }
}

// The last line with a "digest" gives the recorded side, be it a commit or the end line. For a
// killed run that is its last recorded commit, which is why Committed ignores commits beyond it.
// Before Attach there is no engine and the frame count is 0.
ReplayResult Replayer::Result() const {
    ReplayResult result;
    result.frames = engine_ != nullptr ? engine_->frameClock().FrameCount() : 0;
    result.digest = committedDigest_;
    result.keys = committedKeys_;
    result.ended = recording_.ended;
    result.recordedDigest = startDigest_;
    result.recordedKeys = startKeys_;
    for (const json& line : recording_.lines) {
        if (line.contains("digest")) {
            result.recordedDigest = line.value("digest", "");
            result.recordedKeys = line.value("keys", 0u);
        }
    }
    result.divergence = divergence_;
    return result;
}

}  // namespace lumika
