#include "Platform/FileLock.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velkora::platform {
namespace {

// Whether the file open as `fd` is the one `path` names.
bool isFileAt(int fd, const char* path) {
    struct stat open = {}, named = {};
    return ::fstat(fd, &open) == 0 && ::stat(path, &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

} // namespace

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

FileLockGuard::FileLockGuard(const char* path) : path_(path) {
    for (;;) {
        fd_ = ::open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        created_ = fd_ >= 0;
        if (fd_ < 0 && errno == EEXIST) {
            fd_ = ::open(path, O_RDWR | O_CLOEXEC);
            if (fd_ < 0 && errno == ENOENT) continue; // removed between the two opens
        }
        if (fd_ < 0) return;
        if (lockFile(fd_, true) != LockResult::Taken) {
            const int error = errno;
            ::close(fd_);
            fd_ = -1;
            errno = error;
            return;
        }
        if (isFileAt(fd_, path)) return;
        ::close(fd_); // locked after its holder removed it: not the lock any longer
    }
}

FileLockGuard::~FileLockGuard() {
    if (fd_ >= 0) ::close(fd_);
}

void FileLockGuard::removeIfCreated() {
    if (fd_ >= 0 && created_) ::unlink(path_.c_str());
}

} // namespace velkora::platform
