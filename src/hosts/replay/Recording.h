#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/Screen.h"

namespace lumika {

struct EngineOptions;

// A recording that cannot be read or played: the message names the file, and the line where
// there is one.
class RecordingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The first line of a recording: everything that makes a run what it is before its first
// input (docs/recording.md).
struct RecordingHeader {
    static constexpr int kFormat = 1;

    std::string build;  // BuildVersion() of the game that recorded
    std::string data;   // DataFingerprint() of the data it loaded
    uint64_t seed = 0;
    int64_t startUtcTicks = 0;
    double startSubTick = 0;
    int utcOffsetMinutes = 0;
    std::optional<Screen> screen;  // none: the default phone
    Reachability net = Reachability::Wifi;
    std::string deviceId;
    std::string operatingSystem;
    std::string deviceModel;
    std::vector<std::pair<std::string, nlohmann::json>> fieldOverrides;
    std::optional<nlohmann::json> legacy;  // the earlier version's variables, when given
    // The store as the run found it: each key with its value, a number for an Int key and a
    // string for a Text key; none for a folder with no store yet ("fresh").
    std::optional<std::map<std::string, std::variant<int32_t, std::string>>> save;

    nlohmann::ordered_json ToJson() const;
    // Throws RecordingError naming what is wrong.
    static RecordingHeader FromJson(const nlohmann::json& line);
};

// A whole recording as read back: the header, then one JSON object per input, answer and
// commit, in the order they came.
struct Recording {
    RecordingHeader header;
    std::vector<nlohmann::json> lines;
    // The run closed as on quit and wrote its last line; false for a run that was killed.
    bool ended = false;
};

// Reads FILE. A last line without its newline is the cut-off line of a killed run and is left
// out. Throws RecordingError ("FILE:LINE: …") for anything else that is not a recording.
Recording ReadRecording(const std::filesystem::path& file);

// The game that is running: its version, and the commit it was built from.
std::string BuildVersion();
// What the run loads from its data folder, as one checksum over the scene, the level pack, the
// resource manifest and the build settings: a recording played on other data is another run.
std::string DataFingerprint(const EngineOptions& options);

}  // namespace lumika
