#pragma once

#include <filesystem>

namespace lumika {

// One game per save folder: a lock on "<store>.lock", held for this object's life. The kernel
// drops it with the process, so a killed game never leaves its folder locked. A file of its
// own, not the store: the store may be renamed aside while the lock is held, and closing any
// other descriptor of the store would drop SQLite's own locks on it.
class SaveFolderLock {
public:
    // Holds nothing: an in-memory store has no folder.
    SaveFolderLock() = default;
    // Takes the lock of the folder that holds `store`. Throws StoreBusyError while another game
    // holds it and StartupError when the lock file cannot be created.
    explicit SaveFolderLock(const std::filesystem::path& store);
    SaveFolderLock(SaveFolderLock&& other) noexcept;
    SaveFolderLock& operator=(SaveFolderLock&& other) noexcept;
    ~SaveFolderLock();

private:
    void Release();

    int fd_ = -1;
};

}  // namespace lumika
