#ifndef VELKORA_FILE_LOCK_H
#define VELKORA_FILE_LOCK_H
/// @file
/// Lock files (gwflock_*): several running copies of a host application, on
/// one machine or on several sharing a directory, agree on who works with a
/// file. The copy that holds the lock keeps the lock file open and locked, its
/// owner text (typically the user's name) written into it; another copy that
/// tries gets "in use" and can read who holds it. A copy that ends without
/// unlocking leaves the file behind, but no lock on it: the next copy takes it
/// over.
#include "velkora/Export.h"
#include "velkora/WindowHandle.h"

#include <cstdint>

/// Longest lock-file path, terminator included.
constexpr int GWFLOCK_PATH_SIZE = 300;
/// Size of the owner record in the lock file: the owner text padded with "*".
constexpr int GWFLOCK_OWNER_SIZE = 100;
/// Size of the holder buffer gwflock_lock fills, terminator included.
constexpr int GWFLOCK_HOLDER_SIZE = GWFLOCK_OWNER_SIZE + 1;

/// A lock record; empty it with gwflock_init before the first use.
struct gwflock {
    int32_t descriptor;           ///< open lock file, or -1 when no lock is held
    char path[GWFLOCK_PATH_SIZE]; ///< the lock file while the lock is held, else empty
};
static_assert(sizeof(gwflock) == 304);

/// @{
/// Results of gwflock_lock.
constexpr int GWFLOCK_TAKEN = 0;
constexpr int GWFLOCK_NO_PERMISSION = -1; ///< no permission in the directory
constexpr int GWFLOCK_IN_USE = -2;        ///< another copy holds the lock
constexpr int GWFLOCK_IO_ERROR = -3;      ///< input/output error (also a path too long)
/// @}

/// Empties the record: no lock held.
VELKORA_API void gwflock_init(gwflock* lock);

/// Takes the lock of `path` for `ownerText` (a lock the record held before is
/// released first). When `holderOut` is not null (GWFLOCK_HOLDER_SIZE bytes) it
/// is emptied and, when the file is in use, receives the holder's owner text.
/// With `showMessages` non-zero a failure is also shown in a message box over
/// `owner`.
VELKORA_API int gwflock_lock(HWND owner, gwflock* lock, const char* path, const char* ownerText,
                             char* holderOut, int showMessages);

/// Releases a held lock: deletes the lock file and closes it. A record that
/// holds none is left alone.
VELKORA_API void gwflock_unlock(gwflock* lock);

#endif // VELKORA_FILE_LOCK_H
