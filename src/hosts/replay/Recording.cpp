/*
 * Translates the header of a recording to and from JSON, reads a whole recording back from disk,
 * and computes the two texts a replay compares to tell whether it would be the same run: the
 * build's and the data's. ReadRecording hands the first line to RecordingHeader::FromJson and
 * keeps the later ones as parsed JSON, checking their frame number and that nothing follows the
 * end line. ToJson and FromJson must change together, since FromJson refuses a header that lacks a
 * key ToJson writes.
 */
#include "hosts/replay/Recording.h"

#include <zlib.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "BuildId.h"
#include "platform/Engine.h"

namespace lumika {

namespace fs = std::filesystem;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

constexpr const char* kMagic = "lumika-recording";

// Turns both ways a lookup can fail into a RecordingError that names the key. On a value that is
// no object, find returns end(), so a "device" that is a plain text is reported as having no "id".
template <class T>
T Field(const json& line, const char* key) {
    const auto it = line.find(key);
    if (it == line.end()) {
        throw RecordingError(std::string("the header has no \"") + key + "\"");
    }
    try {
        return it->get<T>();
    } catch (const json::exception&) {
        throw RecordingError(std::string("the header's \"") + key + "\" is of the wrong kind");
    }
}

// "fresh" and an empty object are different answers: the first stands for no store at all, the
// second for a store without keys.
ordered_json SaveJson(const RecordingHeader& header) {
    if (!header.save) {
        return "fresh";
    }
    ordered_json save = ordered_json::object();
    for (const auto& [key, value] : *header.save) {
        // The visitor is generic, so an int32_t becomes a JSON number and a string a JSON text.
        // SaveFromJson gets the type of each key back from that difference alone.
        std::visit([&save, &key](const auto& v) { save[key] = v; }, value);
    }
    return save;
}

// Reverses SaveJson for a store that existed. 5 becomes an int32_t; 5.0 is refused because it is
// no integer, and 3000000000 because it is above INT32_MAX. Narrowing comes after the range check,
// so no such value is cut down silently.
auto SaveFromJson(const json& save) {
    std::map<std::string, std::variant<int32_t, std::string>> rows;
    for (const auto& [key, value] : save.items()) {
        if (value.is_string()) {
            rows[key] = value.get<std::string>();
        } else if (value.is_number_integer() && value.get<int64_t>() >= INT32_MIN &&
                   value.get<int64_t>() <= INT32_MAX) {
            rows[key] = static_cast<int32_t>(value.get<int64_t>());
        } else {
            throw RecordingError("the starting save's \"" + key +
                                 "\" is neither a text nor a 32-bit whole number");
        }
    }
    return rows;
}

}  // namespace

ordered_json RecordingHeader::ToJson() const {
    ordered_json set = ordered_json::array();
    // An array of [field, value] pairs, not an object, so the overrides keep their order and a
    // field may occur twice.
    for (const auto& [target, value] : fieldOverrides) {
        set.push_back({target, value});
    }
    ordered_json line = {
        {"recording", kMagic},
        {"format", kFormat},
        {"build", build},
        {"data", data},
        {"seed", seed},
        {"startUtcTicks", startUtcTicks},
        {"startSubTick", startSubTick},
        {"utcOffsetMinutes", utcOffsetMinutes},
        {"screen", nullptr},
        {"net", ReachabilityName(net)},
        {"device", {{"id", deviceId}, {"os", operatingSystem}, {"model", deviceModel}}},
        {"set", set},
        {"legacy", legacy ? ordered_json(*legacy) : ordered_json(nullptr)},
        {"save", SaveJson(*this)}};
    // The key already stands in the line as null, so this fills it in place and the order of the
    // keys stays the same. Left null, it reads back as no screen.
    if (screen) {
        line["screen"] = {
            {"width", screen->width}, {"height", screen->height}, {"dpi", screen->dpi}};
    }
    return line;
}

RecordingHeader RecordingHeader::FromJson(const json& line) {
    // The kind is checked first because value() throws a JSON exception on anything but an object.
    if (!line.is_object() || line.value("recording", "") != kMagic) {
        throw RecordingError(
            "not a recording of this game (its first line is no recording header)");
    }
    // The format comes before the other fields, so a recording of another format is refused for
    // that and not for a key it happens to lack or hold differently.
    if (const int format = Field<int>(line, "format"); format != kFormat) {
        throw RecordingError("a recording of format " + std::to_string(format) +
                             "; this game reads format " + std::to_string(kFormat));
    }
    RecordingHeader h;
    h.build = Field<std::string>(line, "build");
    h.data = Field<std::string>(line, "data");
    h.seed = Field<uint64_t>(line, "seed");
    h.startUtcTicks = Field<int64_t>(line, "startUtcTicks");
    h.startSubTick = Field<double>(line, "startSubTick");
    h.utcOffsetMinutes = Field<int>(line, "utcOffsetMinutes");
    if (!WallClock::Holds(h.startUtcTicks, h.utcOffsetMinutes)) {
        throw RecordingError("the header's start time is outside the calendar");
    }
    // The key must be there even when there is no screen: a missing key throws in Field, while
    // null leaves h.screen empty. "legacy" below follows the same rule.
    if (const json screen = Field<json>(line, "screen"); !screen.is_null()) {
        h.screen = Screen{Field<int>(screen, "width"), Field<int>(screen, "height"),
                          Field<float>(screen, "dpi")};
        if (h.screen->width < 1 || h.screen->height < 1) {
            throw RecordingError("the header's screen has no pixels");
        }
    }
    const auto net = ReachabilityNamed(Field<std::string>(line, "net"));
    if (!net) {
        throw RecordingError("the header's \"net\" is none of none, mobile, wifi");
    }
    h.net = *net;
    const json device = Field<json>(line, "device");
    h.deviceId = Field<std::string>(device, "id");
    h.operatingSystem = Field<std::string>(device, "os");
    h.deviceModel = Field<std::string>(device, "model");
    // The loop runs over the copy Field returns, which lives until the loop ends.
    for (const json& pair : Field<json>(line, "set")) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string()) {
            throw RecordingError("the header's \"set\" holds something that is no [field, value]");
        }
        h.fieldOverrides.emplace_back(pair[0].get<std::string>(), pair[1]);
    }
    if (const json legacy = Field<json>(line, "legacy"); !legacy.is_null()) {
        h.legacy = legacy;
    }
    if (const json save = Field<json>(line, "save"); save != "fresh") {
        if (!save.is_object()) {
            throw RecordingError("the header's \"save\" is neither \"fresh\" nor an object");
        }
        h.save = SaveFromJson(save);
    }
    return h;
}

// Takes the file in whole and cuts it at the newlines. The header is not kept in lines, so
// lines[i] is line i + 2 of the file; Replayer counts on that for its messages.
Recording ReadRecording(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw RecordingError(file.string() + ": cannot be read");
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    Recording recording;
    size_t number = 0;
    for (size_t at = 0; at < all.size();) {
        const size_t end = all.find('\n', at);
        if (end == std::string::npos) {
            break;  // cut off by a kill
        }
        const std::string_view line(all.data() + at, end - at);
        at = end + 1;
        ++number;
        const auto where = file.string() + ":" + std::to_string(number) + ": ";
        // With exceptions switched off, bad JSON comes back as a discarded value, which the next
        // check reports with its file and line.
        const json parsed = json::parse(line, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
            throw RecordingError(where + "not a JSON object");
        }
        if (number == 1) {
            try {
                recording.header = RecordingHeader::FromJson(parsed);
            } catch (const RecordingError& e) {
                throw RecordingError(where + e.what());
            }
            continue;
        }
        if (recording.ended) {
            throw RecordingError(where + "a line after the end of the run");
        }
        const auto frame = parsed.find("f");
        // The parser stores a whole number without a sign as unsigned, so this refuses -1 and 1.5
        // as well as a missing "f". Replayer reads the number later without checking it again.
        if (frame == parsed.end() || !frame->is_number_unsigned()) {
            throw RecordingError(where + "no frame number \"f\"");
        }
        // The end line is stored among the lines too; the flag just makes any further line an
        // error.
        recording.ended = parsed.contains("end");
        recording.lines.push_back(parsed);
    }
    // Also reached when the header itself was cut off before its newline, since such a line is
    // never counted.
    if (number == 0) {
        throw RecordingError(file.string() + ": empty, no recording header");
    }
    return recording;
}

std::string BuildVersion() {
    return std::string(LUMIKA_VERSION) + "+" + LUMIKA_BUILD_COMMIT;
}

// One CRC-32 runs on through the four files, so their order in the list is part of the result. A
// file that cannot be opened adds no bytes and raises no error here.
std::string DataFingerprint(const EngineOptions& options) {
    const fs::path files[] = {options.sceneFile.value_or(options.dataDir / "scene.json"),
                              DataFilePath(options, "levels.json"),
                              options.manifestFile.value_or(options.dataDir / "resources.json"),
                              options.dataDir / "settings.json"};
    uLong crc = crc32(0L, Z_NULL, 0);
    for (const fs::path& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        const std::string content = bytes.str();
        crc = crc32(crc, reinterpret_cast<const Bytef*>(content.data()),
                    static_cast<uInt>(content.size()));
    }
    // Eight hex digits and the closing zero. The padding keeps the width fixed: 0x1a2b becomes
    // "00001a2b".
    char text[9];
    std::snprintf(text, sizeof text, "%08lx", static_cast<unsigned long>(crc));
    return text;
}

}  // namespace lumika
