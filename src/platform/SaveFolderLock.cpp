/*
 * Opens the store's lock file and asks for an exclusive flock without waiting; the descriptor kept
 * in fd_ carries the claim on the folder. Moves hand it on and leave -1 behind, so one object
 * closes it. Closing gives up the lock but leaves the file on disk.
 */
#include "platform/SaveFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/Errors.h"
#include "platform/Log.h"
#include "platform/PrefsFile.h"

namespace lumika {

namespace fs = std::filesystem;
using prefs_file::Quoted;

SaveFolderLock::SaveFolderLock(const fs::path& store) {
    const fs::path lockFile = prefs_file::WithSuffix(store, ".lock");
    // A flock belongs to the open file, so without O_CLOEXEC a program started by the game could
    // keep the folder locked after the game exits.
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, prefs_file::kOwnerOnly);
    if (fd < 0) {
        throw StartupError("cannot create the lock " + Quoted(lockFile) + " of the store " +
                           Quoted(store) + ": " + std::strerror(errno));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        return;
    }
    // Saved at once: the close and the logging below may overwrite errno.
    const int error = errno;
    if (error == EWOULDBLOCK) {
        ::close(fd);
        throw StoreBusyError("the save folder " + Quoted(fs::absolute(store).parent_path()) +
                             " is in use by another running game (it holds " + Quoted(lockFile) +
                             "); close that game first");
    }
    // A file system without these locks: SQLite's exclusive lock on the store still keeps a
    // second game out, only with a plainer message.
    Log::Line("Prefs: cannot lock " + Quoted(lockFile) + ": " + std::strerror(error));
    fd_ = fd;
}

SaveFolderLock::SaveFolderLock(SaveFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)) {}

SaveFolderLock& SaveFolderLock::operator=(SaveFolderLock&& other) noexcept {
    if (this != &other) {
        // Overwriting fd_ without this would leak the old descriptor and keep its folder locked.
        Release();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

SaveFolderLock::~SaveFolderLock() {
    Release();
}

void SaveFolderLock::Release() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

}  // namespace lumika
