#pragma once

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/Effects.h"

namespace lumika {

// Where the simulated analytics services send to: every call becomes an effect, and, when the
// run has a save folder, one JSON line of `analytics.jsonl` there, so what a session reported
// can be read after the process is gone. Main thread only, like the recorder.
class AnalyticsOutbox {
public:
    AnalyticsOutbox(EffectRecorder& effects, std::optional<std::filesystem::path> file)
        : effects_(effects), file_(std::move(file)) {}

    void Send(Effect effect);

private:
    EffectRecorder& effects_;
    std::optional<std::filesystem::path> file_;
    std::ofstream out_;
    bool failed_ = false;
};

}  // namespace lumika
