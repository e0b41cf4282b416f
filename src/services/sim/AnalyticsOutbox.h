#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/Effects.h"

namespace lumika {

// Where the simulated analytics services send to: every call becomes an effect, and, when the
// run has a save folder, one JSON line of `analytics.jsonl` there, so what a session reported
// can be read after the process is gone. Main thread only, like the recorder.
//
// The file holds the custom user id, so it is the owner's only, like the store. It is bounded:
// a line that would take it past `maxBytes` first moves it to `analytics.jsonl.1` (replacing
// the one there), so the outbox never holds more than about twice that.
class AnalyticsOutbox {
public:
    // About 300 levels of reports (some 1.6 KB a level) per file.
    static constexpr uintmax_t kMaxBytes = 512 * 1024;

    AnalyticsOutbox(EffectRecorder& effects, std::optional<std::filesystem::path> file,
                    uintmax_t maxBytes = kMaxBytes)
        : effects_(effects), file_(std::move(file)), maxBytes_(maxBytes) {}
    ~AnalyticsOutbox();
    AnalyticsOutbox(const AnalyticsOutbox&) = delete;
    AnalyticsOutbox& operator=(const AnalyticsOutbox&) = delete;

    void Send(Effect effect);

private:
    bool Open();
    void Rotate();
    void Fail(const std::string& what);

    EffectRecorder& effects_;
    std::optional<std::filesystem::path> file_;
    uintmax_t maxBytes_;
    int fd_ = -1;
    uintmax_t size_ = 0;
    bool failed_ = false;
};

}  // namespace lumika
