/*
 * A SQLite file layer (VFS) stacked on the process's default one, registered once under the name
 * recordFileVfs() returns. Each open file is one block: a File header that SQLite sees as the
 * file, then the default layer's own file. Every I/O call goes through the header to that inner
 * file. Writes, truncations and flushes first ask the platform's disk-call seam, and the
 * reserved-lock check also reports a lock when the file has moved. Calls made on the layer itself,
 * rather than on a file, go straight to the default layer.
 */
#include "ServiceLib/RecordFileVfs.h"

#include "Platform/DiskCalls.h"

#include <sqlite3.h>

#include <cerrno>
#include <mutex>

namespace velkora::qbase {
namespace {

using platform::DiskCall;
using platform::diskCallAllowed;

// The default layer found at registration; every call of this layer ends in it.
sqlite3_vfs* base = nullptr;

// A file of this layer: SQLite's own file follows it in the same block.
struct File {
    // Must come first so that the sqlite3_file* SQLite passes in can be cast back to File*.
    sqlite3_file file;
    // Points just past this header, at the default layer's file that openFile sets up in the same
    // block.
    sqlite3_file* real;
};

sqlite3_file* realOf(sqlite3_file* file) {
    return reinterpret_cast<File*>(file)->real;
}

const sqlite3_io_methods& realMethods(sqlite3_file* file) {
    return *realOf(file)->pMethods;
}

// The result of a refused write: a full disk is told as such.
int refused(int ioError) {
    // Reads errno as the refused call left it, so a seam that fails with ENOSPC shows as
    // SQLITE_FULL (disk full) rather than a plain I/O error.
    return errno == ENOSPC ? SQLITE_FULL : ioError;
}

int closeFile(sqlite3_file* file) {
    return realMethods(file).xClose(realOf(file));
}

int readFile(sqlite3_file* file, void* out, int amount, sqlite3_int64 offset) {
    return realMethods(file).xRead(realOf(file), out, amount, offset);
}

int writeFile(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset) {
    if (!diskCallAllowed(DiskCall::Write)) return refused(SQLITE_IOERR_WRITE);
    return realMethods(file).xWrite(realOf(file), data, amount, offset);
}

int truncateFile(sqlite3_file* file, sqlite3_int64 size) {
    if (!diskCallAllowed(DiskCall::Write)) return refused(SQLITE_IOERR_TRUNCATE);
    return realMethods(file).xTruncate(realOf(file), size);
}

int flushFile(sqlite3_file* file, int flags) {
    // A refused flush always gives SQLITE_IOERR_FSYNC; a full disk is not told apart here.
    if (!diskCallAllowed(DiskCall::Sync)) return SQLITE_IOERR_FSYNC;
    return realMethods(file).xSync(realOf(file), flags);
}

int fileSize(sqlite3_file* file, sqlite3_int64* size) {
    return realMethods(file).xFileSize(realOf(file), size);
}

int lock(sqlite3_file* file, int level) {
    return realMethods(file).xLock(realOf(file), level);
}

int unlock(sqlite3_file* file, int level) {
    return realMethods(file).xUnlock(realOf(file), level);
}

// SQLite judges a journal hot only when nobody holds the reserved lock. If the inner file says it
// is not held but the opened file has moved, this answers "held", so the journal under the old
// name is left alone. If the moved check itself fails, the inner answer stands.
int checkReservedLock(sqlite3_file* file, int* held) {
    const int rc = realMethods(file).xCheckReservedLock(realOf(file), held);
    if (rc != SQLITE_OK || *held) return rc;
    int moved = 0;
    if (realMethods(file).xFileControl(realOf(file), SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK &&
        moved)
        *held = 1;
    return SQLITE_OK;
}

int fileControl(sqlite3_file* file, int operation, void* argument) {
    return realMethods(file).xFileControl(realOf(file), operation, argument);
}

int sectorSize(sqlite3_file* file) {
    return realMethods(file).xSectorSize(realOf(file));
}

int deviceCharacteristics(sqlite3_file* file) {
    return realMethods(file).xDeviceCharacteristics(realOf(file));
}

// Version 1 of the method table: the trailing null entries are the shared-memory and memory-map
// calls, which SQLite never uses at this version.
const sqlite3_io_methods methods = {1,
                                    closeFile,
                                    readFile,
                                    writeFile,
                                    truncateFile,
                                    flushFile,
                                    fileSize,
                                    lock,
                                    unlock,
                                    checkReservedLock,
                                    fileControl,
                                    sectorSize,
                                    deviceCharacteristics,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    nullptr};

// pMethods starts null and is set only once the inner open has set its own. SQLite calls xClose
// only on files whose pMethods is not null, so a failed inner open is never closed through this
// layer.
int openFile(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    File* own = reinterpret_cast<File*>(file);
    own->real = reinterpret_cast<sqlite3_file*>(own + 1);
    own->file.pMethods = nullptr;
    const int rc = base->xOpen(base, name, own->real, flags, outFlags);
    if (own->real->pMethods) own->file.pMethods = &methods;
    return rc;
}

int deleteFile(sqlite3_vfs*, const char* name, int syncFolder) {
    return base->xDelete(base, name, syncFolder);
}

int accessFile(sqlite3_vfs*, const char* name, int flags, int* result) {
    return base->xAccess(base, name, flags, result);
}

int fullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return base->xFullPathname(base, name, size, out);
}

int randomness(sqlite3_vfs*, int size, char* out) {
    return base->xRandomness(base, size, out);
}

int sleepFor(sqlite3_vfs*, int microseconds) {
    return base->xSleep(base, microseconds);
}

int currentTime(sqlite3_vfs*, double* now) {
    return base->xCurrentTime(base, now);
}

int lastError(sqlite3_vfs*, int size, char* out) {
    return base->xGetLastError(base, size, out);
}

sqlite3_vfs layer = {};

// szOsFile asks SQLite for room for the header plus the default layer's file in one block.
// Registering with 0 leaves the default layer as the default, so only connections that name this
// layer use it.
void registerLayer() {
    base = sqlite3_vfs_find(nullptr);
    layer.iVersion = 1;
    layer.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
    layer.mxPathname = base->mxPathname;
    layer.zName = "velkora-records";
    layer.xOpen = openFile;
    layer.xDelete = deleteFile;
    layer.xAccess = accessFile;
    layer.xFullPathname = fullPathname;
    layer.xRandomness = randomness;
    layer.xSleep = sleepFor;
    layer.xCurrentTime = currentTime;
    layer.xGetLastError = lastError;
    sqlite3_vfs_register(&layer, 0);
}

} // namespace

// call_once makes concurrent first callers register the layer exactly once, and the name it
// returns stays valid for the whole process.
const char* recordFileVfs() {
    static std::once_flag registered;
    std::call_once(registered, registerLayer);
    return layer.zName;
}

} // namespace velkora::qbase
