// Lock files. Exclusion rests on an exclusive lock of the open lock file
// (Platform/FileLock.h), held for as long as the holder keeps it open; the
// kernel drops it when the holder ends, so a file left behind is free.
#include "velkora/FileLock.h"

#include "PLib/Report.h"

#include "Platform/FileLock.h"
#include "Platform/MessageBox.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace velkora;

constexpr const char* kGwflockSource = "gw/gwflock";
constexpr const char* IN_USE = "File is currently in use";
constexpr const char* NO_PERMISSION = "You have not permission\r\nto the specific directory";
constexpr const char* IO_ERROR = "I/O - error";
// A file unlinked by its holder between our open and our lock is opened again
// from its path; this many times at most.
constexpr int OPEN_ATTEMPTS = 8;

int refuse(int result, const char* message, int showMessages) {
    if (showMessages) platform::showMessageBox("Information", message);
    return result;
}

int systemFailure(const char* path, int error, int showMessages) {
    const bool permission = error == EACCES || error == EPERM;
    VK_REPORT(Severity::Error, kGwflockSource, "gwflock: %s: %s", path, std::strerror(error));
    return permission ? refuse(GWFLOCK_NO_PERMISSION, NO_PERMISSION, showMessages)
                      : refuse(GWFLOCK_IO_ERROR, IO_ERROR, showMessages);
}

bool sameFile(int fd, const char* path) {
    struct stat open = {};
    struct stat named = {};
    return ::fstat(fd, &open) == 0 && ::stat(path, &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

// The owner text of a held lock file: its content up to the first "*".
std::string holderOf(int fd) {
    char content[GWFLOCK_OWNER_SIZE] = {};
    const ssize_t n = ::pread(fd, content, sizeof content, 0);
    const size_t length = n > 0 ? static_cast<size_t>(n) : 0;
    return std::string(content, std::find_if(content, content + length,
                                             [](char c) { return c == '*' || c == '\0'; }));
}

int inUse(int fd, char* holderOut, int showMessages) {
    const std::string holder = holderOf(fd);
    ::close(fd);
    if (holderOut) std::memcpy(holderOut, holder.c_str(), holder.size() + 1);
    return refuse(GWFLOCK_IN_USE,
                  holder.empty() ? IN_USE : ("File is in use by\r\n" + holder).c_str(),
                  showMessages);
}

// Opens the lock file, creating it when missing; -1 with errno set, and
// `vanished` when the file was deleted between the two opens.
int openLockFile(const char* path, bool& created, bool& vanished) {
    int fd = ::open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    created = fd >= 0;
    vanished = false;
    if (fd >= 0 || errno != EEXIST) return fd;
    fd = ::open(path, O_RDWR | O_CLOEXEC);
    vanished = fd < 0 && errno == ENOENT;
    return fd;
}

} // namespace

void gwflock_init(gwflock* lock) {
    if (!lock) return;
    std::memset(lock, 0, sizeof *lock);
    lock->descriptor = -1;
}

int gwflock_lock(HWND, gwflock* lock, const char* path, const char* ownerText, char* holderOut,
                 int showMessages) {
    if (holderOut) holderOut[0] = '\0';
    if (!lock || !path || !*path) {
        VK_REPORT(Severity::Error, kGwflockSource, "gwflock: no lock record or no lock-file path");
        return refuse(GWFLOCK_IO_ERROR, IO_ERROR, showMessages);
    }
    gwflock_unlock(lock);
    if (std::strlen(path) >= GWFLOCK_PATH_SIZE) {
        VK_REPORT(Severity::Error, kGwflockSource,
                  "gwflock: lock-file path longer than %d characters", GWFLOCK_PATH_SIZE - 1);
        return refuse(GWFLOCK_IO_ERROR, IO_ERROR, showMessages);
    }
    char content[GWFLOCK_OWNER_SIZE];
    std::memset(content, '*', sizeof content);
    if (ownerText)
        std::memcpy(content, ownerText, std::min(std::strlen(ownerText), sizeof content));

    for (int attempt = 0; attempt < OPEN_ATTEMPTS; ++attempt) {
        bool created = false;
        bool vanished = false;
        const int fd = openLockFile(path, created, vanished);
        if (vanished) continue;
        if (fd < 0) return systemFailure(path, errno, showMessages);
        const platform::LockResult taken = platform::lockFile(fd, false);
        if (taken == platform::LockResult::Busy) return inUse(fd, holderOut, showMessages);
        if (taken == platform::LockResult::Failed) {
            const int error = errno;
            ::close(fd);
            return systemFailure(path, error, showMessages);
        }
        if (!sameFile(fd, path)) { // its holder deleted it while we waited
            ::close(fd);
            continue;
        }
        if (::pwrite(fd, content, sizeof content, 0) != static_cast<ssize_t>(sizeof content) ||
            ::ftruncate(fd, sizeof content) != 0) {
            const int error = errno;
            if (created) ::unlink(path);
            ::close(fd);
            return systemFailure(path, error, showMessages);
        }
        lock->descriptor = fd;
        std::strcpy(lock->path, path);
        return GWFLOCK_TAKEN;
    }
    VK_REPORT(Severity::Error, kGwflockSource, "gwflock: %s: replaced while being locked", path);
    return refuse(GWFLOCK_IO_ERROR, IO_ERROR, showMessages);
}

void gwflock_unlock(gwflock* lock) {
    if (!lock || lock->descriptor < 0) return;
    // Deleted while still locked, so that nobody can lock the old file after
    // a new one has taken its place.
    if (sameFile(lock->descriptor, lock->path)) ::unlink(lock->path);
    ::close(lock->descriptor);
    lock->descriptor = -1;
    lock->path[0] = '\0';
}
