#include "platform/JsonFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Errors.h"

namespace lumika {

namespace {

// Far above any data file of the game, and an end for a file that never ends (/dev/zero).
constexpr size_t kMaxFileBytes = size_t{64} << 20;

[[noreturn]] void CannotRead(const std::filesystem::path& file, const std::string& reason) {
    throw DataError(file.string() + ": cannot be read: " + reason);
}

}  // namespace

// Read with the system's calls, not a stream: a stream buffer throws its own exception from
// inside the JSON parser when a read fails (a folder, /proc/self/mem).
std::string ReadDataFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        CannotRead(file, std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        CannotRead(file, "it is a folder");
    }
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            const int error = errno;
            ::close(fd);
            CannotRead(file, std::strerror(error));
        }
        if (n == 0) {
            break;
        }
        if (bytes.size() + static_cast<size_t>(n) > kMaxFileBytes) {
            ::close(fd);
            CannotRead(file, "larger than 64 MiB");
        }
        bytes.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

nlohmann::json ReadJsonFile(const std::filesystem::path& file) {
    const std::string bytes = ReadDataFile(file);
    try {
        return nlohmann::json::parse(bytes);
    } catch (const nlohmann::json::parse_error& e) {
        throw DataError(file.string() + ": not valid JSON: " + e.what());
    }
}

bool ReadJsonFile(const std::filesystem::path& file, nlohmann::json_sax<nlohmann::json>& reader) {
    const std::string bytes = ReadDataFile(file);
    return nlohmann::json::sax_parse(bytes, &reader);
}

}  // namespace lumika
