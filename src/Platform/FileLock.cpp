#include "Platform/FileLock.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace velkora::platform {

LockResult lockFile(int fd, bool wait) {
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET; // start 0, length 0: the whole file, however long
    for (;;) {
        if (::fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock) == 0) return LockResult::Taken;
        if (errno == EINTR) continue;
        return (errno == EAGAIN || errno == EACCES) && !wait ? LockResult::Busy
                                                             : LockResult::Failed;
    }
}

FileLockGuard::FileLockGuard(const char* path) {
    fd_ = ::open(path, O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0 && lockFile(fd_, true) != LockResult::Taken) {
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        errno = error;
    }
}

FileLockGuard::~FileLockGuard() {
    if (fd_ >= 0) ::close(fd_);
}

} // namespace velkora::platform
