/*
 * Sends each log line to the effect recorder when one is set, otherwise to stderr.
 */
#include "platform/Log.h"

#include <cstdio>
#include <string>

#include "platform/Effects.h"

namespace lumika::Log {

namespace {
EffectRecorder* gRecorder = nullptr;
}

void Line(std::string_view text) {
    if (gRecorder != nullptr) {
        gRecorder->Record({"log", {{"text", std::string(text)}}});
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

void SetRecorder(EffectRecorder* recorder) {
    gRecorder = recorder;
}

void ClearRecorder(const EffectRecorder* recorder) {
    // A recorder that has already been replaced must not switch off its successor.
    if (gRecorder == recorder) {
        gRecorder = nullptr;
    }
}

}  // namespace lumika::Log
