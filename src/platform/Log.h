#pragma once

#include <string_view>

namespace lumika {

class EffectRecorder;

// The engine's developer log: free text lines, no behaviour hangs on them.
// Lines go to the effect recorder set with SetRecorder (as "log" effects), else to stderr.
namespace Log {
void Line(std::string_view text);
void SetRecorder(EffectRecorder* recorder);
// Stops sending to recorder, if it is the one lines go to.
void ClearRecorder(const EffectRecorder* recorder);
}  // namespace Log

}  // namespace lumika
