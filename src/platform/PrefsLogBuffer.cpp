#include "platform/PrefsLogBuffer.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace lumika::prefs_log {

namespace {

// A WAL frame header is 24 bytes; bytes 4-7 hold the database size in pages on a commit frame
// and 0 on every other frame.
constexpr int kFrameHeaderBytes = 24;
// SQLite's unix layer cannot write 128 KiB or more in one call: it cuts the length to its
// low 17 bits and takes the shortfall for a full disk.
constexpr size_t kMaxWrite = 128 * 1024 - 1;
// Past this what is held is written and holding goes on, so a transaction of many pages (the
// first fill of a store, a long text) lands in several writes, each of which SQLite can make;
// a tap's commit (about 3 KiB) is still one.
constexpr size_t kMaxHeld = 64 * 1024;
static_assert(kMaxHeld <= kMaxWrite);
// SQLite's own writes are one page (at most 64 KiB) or a frame header, so one passed straight
// through fits too.
static_assert(65536 <= kMaxWrite);

// Bytes the log may still take before writes fail as on a full disk; below 0, no limit.
std::atomic<int64_t> roomForTests{-1};

// SQLite allocates this as raw memory and passes it around as a sqlite3_file, so `base` has to
// stay the first member for the casts to hold.
struct LogFile {
    sqlite3_file base;  // pMethods: kLogMethods
    // Lies in the same allocation, kRealOffset bytes in, so it is closed but never freed on its
    // own.
    sqlite3_file* real;
    // Owned, from SQLite's allocator; null until the first write is held.
    unsigned char* held;
    size_t heldBytes;
    size_t capacity;
    sqlite3_int64 heldAt;  // file offset of held[0]
    bool commitPageNext;   // the commit frame's header is held; its page comes next
};

sqlite3_vfs* Real(sqlite3_vfs* vfs) {
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

LogFile* AsLog(sqlite3_file* file) {
    return reinterpret_cast<LogFile*>(file);
}

int WriteReal(LogFile* log, const void* data, int amount, sqlite3_int64 offset) {
    if (int64_t room = roomForTests.load(std::memory_order_relaxed); room >= 0) {
        const int fits = static_cast<int>(std::min<int64_t>(room, amount));
        roomForTests.store(room - fits, std::memory_order_relaxed);
        if (fits < amount) {
            if (fits > 0) {
                log->real->pMethods->xWrite(log->real, data, fits, offset);
            }
            return SQLITE_FULL;
        }
    }
    return log->real->pMethods->xWrite(log->real, data, amount, offset);
}

// What a failed write leaves held is let go when SQLite is told of the failure: it rolls the
// transaction back and writes it anew from the same place, so those bytes are not the log's
// any more, and keeping them would write a dead transaction before every later one.
enum class OnFailure { Drop, Keep };

int WriteHeld(LogFile* log, OnFailure onFailure = OnFailure::Drop) {
    if (log->heldBytes == 0) {
        return SQLITE_OK;
    }
    const int rc = WriteReal(log, log->held, static_cast<int>(log->heldBytes), log->heldAt);
    if (rc == SQLITE_OK) {
        log->heldBytes = 0;
    } else if (onFailure == OnFailure::Drop) {
        log->heldBytes = 0;
        log->commitPageNext = false;
    }
    return rc;
}

int Hold(LogFile* log, const void* data, int amount, sqlite3_int64 offset) {
    const size_t bytes = static_cast<size_t>(amount);
    if (log->heldBytes > 0 && offset != log->heldAt + static_cast<sqlite3_int64>(log->heldBytes)) {
        if (const int rc = WriteHeld(log); rc != SQLITE_OK) {
            return rc;
        }
    }
    if (log->heldBytes + bytes > kMaxHeld) {
        if (const int rc = WriteHeld(log); rc != SQLITE_OK) {
            return rc;
        }
        if (bytes > kMaxHeld) {
            return WriteReal(log, data, amount, offset);
        }
    }
    if (log->heldBytes + bytes > log->capacity) {
        const size_t capacity =
            log->heldBytes + bytes > 2 * log->capacity ? log->heldBytes + bytes : 2 * log->capacity;
        auto* grown = static_cast<unsigned char*>(
            sqlite3_realloc64(log->held, static_cast<sqlite3_uint64>(capacity)));
        if (grown == nullptr) {
            return SQLITE_NOMEM;
        }
        log->held = grown;
        log->capacity = capacity;
    }
    if (log->heldBytes == 0) {
        log->heldAt = offset;
    }
    std::memcpy(log->held + log->heldBytes, data, bytes);
    log->heldBytes += bytes;
    return SQLITE_OK;
}

int LogWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    LogFile* log = AsLog(file);
    const bool commitPage = log->commitPageNext;
    // Cleared before anything can fail, so the mark applies to this one write and not to a later
    // one.
    log->commitPageNext = false;
    if (const int rc = Hold(log, data, amount, offset); rc != SQLITE_OK) {
        return rc;
    }
    // The transaction is complete here. Writing now lets SQLite learn of a failure as the result
    // of the commit's own write.
    if (commitPage) {
        return WriteHeld(log);
    }
    // Headers are recognised by their size: a page has at least 512 bytes and the log's own header
    // 32. Testing for nonzero needs no byte order.
    if (amount == kFrameHeaderBytes) {
        const auto* header = static_cast<const unsigned char*>(data);
        log->commitPageNext = (header[4] | header[5] | header[6] | header[7]) != 0;
    }
    return SQLITE_OK;
}

// Everything but a write sees the file as it is once the held bytes are in it.
template <typename Call>
int AfterHeld(sqlite3_file* file, Call call) {
    LogFile* log = AsLog(file);
    // When the held bytes cannot be written, the operation is not attempted. Syncing or truncating
    // ahead of them would leave them unsynced, or let them lengthen the file again later.
    if (const int rc = WriteHeld(log); rc != SQLITE_OK) {
        return rc;
    }
    return call(log->real);
}

// The real file is closed and the buffer freed even if the last write fails; that failure is then
// reported ahead of the result of closing.
int LogClose(sqlite3_file* file) {
    LogFile* log = AsLog(file);
    const int flushed = WriteHeld(log);
    const int closed = log->real->pMethods->xClose(log->real);
    sqlite3_free(log->held);
    log->held = nullptr;
    return flushed != SQLITE_OK ? flushed : closed;
}

int LogRead(sqlite3_file* file, void* data, int amount, sqlite3_int64 offset) {
    return AfterHeld(file, [&](sqlite3_file* real) {
        return real->pMethods->xRead(real, data, amount, offset);
    });
}

int LogTruncate(sqlite3_file* file, sqlite3_int64 size) {
    return AfterHeld(file,
                     [&](sqlite3_file* real) { return real->pMethods->xTruncate(real, size); });
}

int LogSync(sqlite3_file* file, int flags) {
    return AfterHeld(file, [&](sqlite3_file* real) { return real->pMethods->xSync(real, flags); });
}

int LogFileSize(sqlite3_file* file, sqlite3_int64* size) {
    return AfterHeld(file,
                     [&](sqlite3_file* real) { return real->pMethods->xFileSize(real, size); });
}

// Locks do not depend on the file's content, so held bytes stay held.
int LogLock(sqlite3_file* file, int level) {
    return AsLog(file)->real->pMethods->xLock(AsLog(file)->real, level);
}

int LogUnlock(sqlite3_file* file, int level) {
    return AsLog(file)->real->pMethods->xUnlock(AsLog(file)->real, level);
}

int LogCheckReservedLock(sqlite3_file* file, int* out) {
    return AsLog(file)->real->pMethods->xCheckReservedLock(AsLog(file)->real, out);
}

int LogFileControl(sqlite3_file* file, int op, void* arg) {
    return AsLog(file)->real->pMethods->xFileControl(AsLog(file)->real, op, arg);
}

int LogSectorSize(sqlite3_file* file) {
    return AsLog(file)->real->pMethods->xSectorSize(AsLog(file)->real);
}

int LogDeviceCharacteristics(sqlite3_file* file) {
    return AsLog(file)->real->pMethods->xDeviceCharacteristics(AsLog(file)->real);
}

// SQLite uses shared memory through the main database file, which Open does not wrap; these four
// fill the slots the method table must have.
int LogShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** out) {
    return AsLog(file)->real->pMethods->xShmMap(AsLog(file)->real, region, size, extend, out);
}

int LogShmLock(sqlite3_file* file, int offset, int n, int flags) {
    return AsLog(file)->real->pMethods->xShmLock(AsLog(file)->real, offset, n, flags);
}

void LogShmBarrier(sqlite3_file* file) {
    AsLog(file)->real->pMethods->xShmBarrier(AsLog(file)->real);
}

int LogShmUnmap(sqlite3_file* file, int deleteFlag) {
    return AsLog(file)->real->pMethods->xShmUnmap(AsLog(file)->real, deleteFlag);
}

// The pointer handed out shows the file's mapped content, so held bytes have to be in the file
// first. Releasing it in LogUnfetch needs no write.
int LogFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** out) {
    return AfterHeld(file, [&](sqlite3_file* real) {
        return real->pMethods->xFetch(real, offset, amount, out);
    });
}

int LogUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* page) {
    return AsLog(file)->real->pMethods->xUnfetch(AsLog(file)->real, offset, page);
}

// Version 3 promises the shared-memory and fetch methods. The order is that of sqlite3_io_methods.
const sqlite3_io_methods kLogMethods = {
    3,
    LogClose,
    LogRead,
    LogWrite,
    LogTruncate,
    LogSync,
    LogFileSize,
    LogLock,
    LogUnlock,
    LogCheckReservedLock,
    LogFileControl,
    LogSectorSize,
    LogDeviceCharacteristics,
    LogShmMap,
    LogShmLock,
    LogShmBarrier,
    LogShmUnmap,
    LogFetch,
    LogUnfetch,
};

// Room for the real file after our own part, aligned as SQLite aligns its own.
constexpr size_t kRealOffset = (sizeof(LogFile) + 7) & ~size_t{7};

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    sqlite3_vfs* real = Real(vfs);
    if ((flags & SQLITE_OPEN_WAL) == 0) {
        return real->xOpen(real, name, file, flags, outFlags);
    }
    LogFile* log = AsLog(file);
    log->real =
        reinterpret_cast<sqlite3_file*>(reinterpret_cast<unsigned char*>(file) + kRealOffset);
    // Null before the call, so that afterwards a set pointer means the real file has to be closed,
    // even if opening failed.
    log->real->pMethods = nullptr;
    log->held = nullptr;
    log->heldBytes = 0;
    log->capacity = 0;
    log->heldAt = 0;
    log->commitPageNext = false;
    const int rc = real->xOpen(real, name, log->real, flags, outFlags);
    // A real file with an older method table is refused, because the forwarders would call entries
    // it does not have.
    if (rc != SQLITE_OK || log->real->pMethods == nullptr ||
        log->real->pMethods->iVersion < kLogMethods.iVersion) {
        if (log->real->pMethods != nullptr) {
            log->real->pMethods->xClose(log->real);
        }
        // Null tells SQLite that there is nothing to close; the real file has been dealt with
        // above.
        log->base.pMethods = nullptr;
        return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
    }
    log->base.pMethods = &kLogMethods;
    return SQLITE_OK;
}

// The forwarders from here on pass the real VFS, not the wrapper, as the first argument, since its
// functions expect their own object.
int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    return Real(vfs)->xDelete(Real(vfs), name, syncDir);
}
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return Real(vfs)->xAccess(Real(vfs), name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return Real(vfs)->xFullPathname(Real(vfs), name, size, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) {
    return Real(vfs)->xDlOpen(Real(vfs), name);
}
void DlError(sqlite3_vfs* vfs, int size, char* out) {
    Real(vfs)->xDlError(Real(vfs), size, out);
}
void (*DlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    return Real(vfs)->xDlSym(Real(vfs), handle, symbol);
}
void DlClose(sqlite3_vfs* vfs, void* handle) {
    Real(vfs)->xDlClose(Real(vfs), handle);
}
int Randomness(sqlite3_vfs* vfs, int size, char* out) {
    return Real(vfs)->xRandomness(Real(vfs), size, out);
}
int Sleep(sqlite3_vfs* vfs, int microseconds) {
    return Real(vfs)->xSleep(Real(vfs), microseconds);
}
int CurrentTime(sqlite3_vfs* vfs, double* out) {
    return Real(vfs)->xCurrentTime(Real(vfs), out);
}
int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
    return Real(vfs)->xGetLastError(Real(vfs), size, out);
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return Real(vfs)->xCurrentTimeInt64(Real(vfs), out);
}

// The static initialiser runs once, even with several threads calling. SQLite keeps the pointer,
// so the wrapper has to be static too.
sqlite3_vfs* Registered() {
    static sqlite3_vfs* const vfs = [] {
        sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
        static sqlite3_vfs wrapper{};
        wrapper.iVersion = 2;
        // SQLite allocates this many bytes per file: our part, rounded up to a multiple of 8 (52
        // would become 56), then the real VFS's part.
        wrapper.szOsFile = static_cast<int>(kRealOffset) + real->szOsFile;
        wrapper.mxPathname = real->mxPathname;
        wrapper.zName = "lumika-prefs";
        wrapper.pAppData = real;
        wrapper.xOpen = Open;
        wrapper.xDelete = Delete;
        wrapper.xAccess = Access;
        wrapper.xFullPathname = FullPathname;
        wrapper.xDlOpen = DlOpen;
        wrapper.xDlError = DlError;
        wrapper.xDlSym = DlSym;
        wrapper.xDlClose = DlClose;
        wrapper.xRandomness = Randomness;
        wrapper.xSleep = Sleep;
        wrapper.xCurrentTime = CurrentTime;
        wrapper.xGetLastError = GetLastError;
        wrapper.xCurrentTimeInt64 = CurrentTimeInt64;
        // Zero leaves the default VFS as it is; a connection gets the wrapper by asking for its
        // name.
        sqlite3_vfs_register(&wrapper, 0);
        return &wrapper;
    }();
    return vfs;
}

}  // namespace

// The first call also registers the VFS, so take the name from here before opening a database with
// it.
const char* VfsName() {
    return Registered()->zName;
}

int Flush(sqlite3* db) {
    sqlite3_file* log = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK ||
        log == nullptr || log->pMethods != &kLogMethods) {
        return SQLITE_OK;
    }
    // SQLite counts the commit as done, so the bytes are the log's: kept to be tried again.
    return WriteHeld(AsLog(log), OnFailure::Keep);
}

void SetRoomForTests(int64_t bytes) {
    roomForTests.store(bytes, std::memory_order_relaxed);
}

}  // namespace lumika::prefs_log
