#pragma once

// The store's SQLite connection opens its files through a thin layer over SQLite's own file
// layer ("VFS"): every file passes straight through except the write-ahead log, whose writes
// are gathered and handed to the kernel in one pwrite per commit instead of two per page (a
// frame header, then the page). The bytes and their order in the file are SQLite's own; only
// the number of system calls changes.
//
// When the log reaches the kernel: the writes of a transaction are held until the page of its
// commit frame (the frame whose header names the database size) has been added, and are then
// written before SQLite's commit returns; any read, sync, truncation, size query or close of
// the log, and any write that does not follow on, writes what is held first; so does a
// transaction that outgrows the buffer, which goes on being held after. A write that fails
// fails SQLite's commit, so a failed commit is rolled back as before, and what it held is let
// go: SQLite writes the transaction anew when it tries again. A kill while writes are held
// loses only the transaction in progress, as with SQLite alone.
#include <sqlite3.h>

#include <cstdint>

namespace lumika::prefs_log {

// The name to open a connection with (registered on first use, never as the default).
const char* VfsName();

// Writes what the connection's log holds back; SQLITE_OK when nothing is held. A safety net
// after a commit: the commit frame's own write normally leaves nothing held.
int Flush(sqlite3* db);

// Tests only: the logs may take `bytes` more bytes between them, as on a disk that fills
// up; the write that does not fit writes what fits and fails with SQLITE_FULL, and so does
// every later one. Below 0 (as at start): no limit.
void SetRoomForTests(int64_t bytes);

}  // namespace lumika::prefs_log
