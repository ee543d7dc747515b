#pragma once
// The calls by which saved files reach the disk: writes, flushes and renames.
// Every writer of whole files goes through here, so a test can make the Nth
// of these calls fail the way a full or failing disk does and check that no
// save then loses or damages the file it was to replace.
#include <cstddef>

namespace velkora::platform {

enum class DiskCall { Write, Sync, Rename };

// False with errno set when a planned failure falls on this call; the caller
// then fails as if the system had refused the call.
bool diskCallAllowed(DiskCall call);

// All of `size` bytes written at the file's position (short writes and
// interruptions retried). False with errno set.
bool writeWhole(int fd, const void* data, size_t size);
// The file's data on the disk. False with errno set.
bool syncFile(int fd);
// rename(2), or with `replace` false a rename that fails with EEXIST when
// `to` exists. False with errno set.
bool renameFile(const char* from, const char* to, bool replace = true);

// For tests: the `nth` disk call from now (1 is the next one) fails with
// `error`, and with `persistent` so does every later one, as on a full
// disk; `nth` 0 ends the plan. Calls are counted from each plan's start.
void planDiskFailure(int nth, int error, bool persistent = false);
// The disk calls made since the plan was set.
int diskCallsMade();

} // namespace velkora::platform
