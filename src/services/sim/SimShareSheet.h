#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>

#include "platform/sdk/ShareSheet.h"
#include "services/sim/OutcomeListener.h"

namespace lumika {

class EffectRecorder;

// The share sheet of the simulator. Each share is a "share" effect with the subject, text,
// URL, the attached file's path and its picture's size (both null without a file); the sheet
// then stays open until the host ends it (the driver's `share completed APP|dismissed`). A
// share while one is open dismisses the earlier one first, as a phone's sheet is replaced.
class SimShareSheet final : public ShareSheet {
public:
    explicit SimShareSheet(EffectRecorder& effects) : effects_(effects) {}

    void Share(const Request& request, std::function<void(const Result&)> done) override;

    // False when no sheet is open. `target` is the app chosen; empty for a dismissal.
    bool End(const Result& result);
    const std::optional<Request>& Open() const { return open_; }
    // Hears every end of a sheet the player made (not one a new share replaced).
    void SetOutcomeListener(OutcomeListener listener) { outcomes_ = std::move(listener); }
    // Shares asked for so far: tells one open sheet from the next.
    int Count() const { return count_; }

    // The width and height of a PNG file, from its header; none when it is not one.
    static std::optional<std::pair<int, int>> PngSize(const std::filesystem::path& file);

private:
    EffectRecorder& effects_;
    std::optional<Request> open_;
    bool Finish(const Result& result);

    std::function<void(const Result&)> done_;
    int count_ = 0;
    OutcomeListener outcomes_;
};

}  // namespace lumika
