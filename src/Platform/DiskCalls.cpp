#include "Platform/DiskCalls.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace velkora::platform {
namespace {

struct FailurePlan {
    std::atomic<int> failAt{0}; // 0: no plan
    std::atomic<int> error{0};
    std::atomic<bool> persistent{false};
    std::atomic<int> made{0};
};

FailurePlan plan;

} // namespace

bool diskCallAllowed(DiskCall) {
    const int made = ++plan.made;
    const int failAt = plan.failAt.load();
    if (failAt == 0 || made < failAt || (made > failAt && !plan.persistent)) return true;
    errno = plan.error;
    return false;
}

bool writeWhole(int fd, const void* data, size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
        if (!diskCallAllowed(DiskCall::Write)) return false;
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool syncFile(int fd) {
    return diskCallAllowed(DiskCall::Sync) && ::fsync(fd) == 0;
}

bool renameFile(const char* from, const char* to, bool replace) {
    if (!diskCallAllowed(DiskCall::Rename)) return false;
    if (replace) return std::rename(from, to) == 0;
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL) return false;
    // A file system without renameat2: a hard link is refused the same way
    // when `to` exists.
    return ::link(from, to) == 0 && ::unlink(from) == 0;
}

void planDiskFailure(int nth, int error, bool persistent) {
    plan.failAt = 0;
    plan.made = 0;
    plan.error = error;
    plan.persistent = persistent;
    plan.failAt = nth;
}

int diskCallsMade() {
    return plan.made.load();
}

} // namespace velkora::platform
