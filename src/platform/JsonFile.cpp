#include "platform/JsonFile.h"

#include <fstream>

#include "platform/Errors.h"

namespace lumika {

namespace {

std::ifstream Open(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw DataError(file.string() + ": cannot be read");
    }
    return in;
}

}  // namespace

nlohmann::json ReadJsonFile(const std::filesystem::path& file) {
    std::ifstream in = Open(file);
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::parse_error& e) {
        throw DataError(file.string() + ": not valid JSON: " + e.what());
    }
}

bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json_sax<nlohmann::json>& reader) {
    std::ifstream in = Open(file);
    return nlohmann::json::sax_parse(in, &reader);
}

}  // namespace lumika
