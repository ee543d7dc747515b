#pragma once
// Exclusive locks between processes on whole files. A lock belongs to the
// open file description (not to the process), so two opens of one file in the
// same process exclude each other as well, and the kernel drops the lock when
// the last descriptor of that open is closed, also when its process dies.
#include <string>

namespace velkora::platform {

enum class LockResult { Taken, Busy, Failed };

// Locks the file open as `fd` (opened for writing) for this open file
// description. With `wait` blocks until the lock is free; without it answers
// Busy when another open holds it. Failed leaves errno set.
LockResult lockFile(int fd, bool wait);

// A lock file, locked for as long as the object lives; the descriptor is
// closed with it.
class FileLockGuard {
public:
    // Opens (creating it when missing) and locks `path`, waiting for the
    // lock; held() is false when the file cannot be opened or locked. A lock
    // file that its holder removed meanwhile is opened anew, so the lock held
    // is always that of the file now at `path`.
    explicit FileLockGuard(const char* path);
    ~FileLockGuard();
    FileLockGuard(const FileLockGuard&) = delete;
    FileLockGuard& operator=(const FileLockGuard&) = delete;

    bool held() const { return fd_ >= 0; }

    // Removes the lock file, still locked, when this guard created it: for a
    // holder that leaves the folder as it found it.
    void removeIfCreated();

private:
    std::string path_;
    int fd_ = -1;
    bool created_ = false;
};

} // namespace velkora::platform
