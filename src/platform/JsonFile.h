#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace lumika {

// The bytes of a data file (scene, level pack, settings, manifest, legacy store, script).
// Throws DataError (platform/Errors.h) "<file>: cannot be read: <reason>", the reason being
// the system's, "it is a folder" or "larger than 64 MiB".
std::string ReadDataFile(const std::filesystem::path& file);

// The whole of a JSON data file as one document. Throws DataError (platform/Errors.h)
// "<file>: cannot be read" or "<file>: not valid JSON: <the parser's reason>".
nlohmann::json ReadJsonFile(const std::filesystem::path& file);

// Feeds a JSON data file to `reader` instead, for a format that checks more than a document
// keeps (a name declared twice, 1.0 against 1). Returns false when the reader stopped the
// parse; the reason is the reader's to give. Throws DataError "<file>: cannot be read".
bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json_sax<nlohmann::json>& reader);

}  // namespace lumika
