#pragma once
// The file layer record files are opened through: SQLite's own, with two
// additions.
//
//  - Writes, truncations and flushes pass the platform's disk-call seam
//    (Platform/DiskCalls.h), so tests can fail them like a failing disk.
//  - A connection to a file that has been renamed away or removed since it
//    was opened never takes the journal now beside that name as its own.
//    SQLite judges a journal "hot" (left by a writer that died, to be rolled
//    back) when no connection holds the write lock of the database it opened;
//    on a moved file this layer answers that the lock is held, because the
//    journal under the name belongs to whatever file carries the name now.
//
// Shared memory and memory-mapped reads are not offered: record files never
// use a write-ahead log, and a file cut short by another program while it is
// read then gives a read error rather than a fault that ends the process.
namespace velkora::qbase {

// The name to pass to sqlite3_open_v2 (registered on first use).
const char* recordFileVfs();

} // namespace velkora::qbase
