#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace lumika {

// One outward effect of the game: an analytics report, a sound, a URL, a log line...
// `kind` is the event name the driver prints ("log", "sound"); `fields` are its other keys.
struct Effect {
    std::string kind;
    nlohmann::json fields = nlohmann::json::object();
};

// Every outward effect passes here, so the driver can print it and tests can read it.
class EffectRecorder {
public:
    using Sink = std::function<void(const Effect&)>;

    void Record(Effect effect);
    // Sinks are called in the order they were added, on the thread that records.
    void AddSink(Sink sink) { sinks_.push_back(std::move(sink)); }

    // Kept in memory for tests; the driver drains it between commands.
    const std::vector<Effect>& Recorded() const { return recorded_; }
    std::vector<Effect> Drain();
    void SetKeepRecorded(bool keep) { keepRecorded_ = keep; }

private:
    std::vector<Sink> sinks_;
    std::vector<Effect> recorded_;
    bool keepRecorded_ = true;
};

}  // namespace lumika
