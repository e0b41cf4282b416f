#pragma once

#include <filesystem>

namespace lumika {

// The save folder a replay plays in: new and empty, in the system's temporary folder, and gone
// with everything in it when the replay is over, so no save of the player's is ever touched.
class ReplayFolder {
public:
    // Throws std::runtime_error when none can be made.
    ReplayFolder();
    ~ReplayFolder();
    ReplayFolder(const ReplayFolder&) = delete;
    ReplayFolder& operator=(const ReplayFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace lumika
