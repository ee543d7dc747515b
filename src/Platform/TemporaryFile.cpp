#include "Platform/TemporaryFile.h"

#include "Platform/DiskCalls.h"
#include "Platform/Process.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velkora::platform {
namespace {

constexpr const char kPrefix[] = ".velkora-";
constexpr const char kSuffix[] = ".tmp";
constexpr size_t kRandomChars = 6;

// When the library was loaded: temporaries last written before then belong
// to processes that came earlier.
const timespec processStart = [] {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return now;
}();

bool writtenBeforeStart(const struct stat& status) {
    const timespec& written = status.st_mtim;
    return written.tv_sec != processStart.tv_sec ? written.tv_sec < processStart.tv_sec
                                                 : written.tv_nsec < processStart.tv_nsec;
}

bool isTemporaryName(const char* name) {
    const size_t prefix = sizeof kPrefix - 1, suffix = sizeof kSuffix - 1;
    const size_t length = std::strlen(name);
    return length == prefix + kRandomChars + suffix && std::strncmp(name, kPrefix, prefix) == 0 &&
           std::strcmp(name + length - suffix, kSuffix) == 0;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return "";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string inFolder(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// The permissions of `target`, or those the umask leaves a new file of
// `newFileMode`. A setuid, setgid or sticky bit is not carried over: it
// belongs to the file it was given to, not to whatever replaces it.
mode_t permissionsFor(const std::string& target, mode_t newFileMode) {
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0) return status.st_mode & 0777;
    return newFileMode & 0777 & ~currentUmask();
}

// Takes `path` away, with its content when it is a folder.
void removeTree(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

void removeStaleTemporaries(const std::string& folder) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryName(entry->d_name)) continue;
        const std::string path = inFolder(folder, entry->d_name);
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat status {};
        if (::fstat(fd, &status) == 0 && (S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) &&
            writtenBeforeStart(status) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            removeTree(path);
        ::close(fd);
    }
    ::closedir(dir);
}

} // namespace velkora::platform

namespace velkora {

TemporaryFile::~TemporaryFile() {
    if (fd_ < 0) return;
    ::unlink(path_.c_str());
    ::close(fd_);
}

bool TemporaryFile::create(const std::string& target, unsigned newFileMode) {
    const std::string folder = platform::folderOf(target);
    platform::removeStaleTemporaries(folder);
    std::string pattern =
        platform::inFolder(folder, std::string(platform::kPrefix) + "XXXXXX" + platform::kSuffix);
    const int fd = ::mkostemps(pattern.data(), sizeof platform::kSuffix - 1, O_CLOEXEC);
    if (fd < 0) return false;
    // Locked from the start, so no cleaner takes it while it is written.
    if (::flock(fd, LOCK_EX) != 0 ||
        ::fchmod(fd, platform::permissionsFor(target, newFileMode)) != 0) {
        const int saved = errno;
        ::unlink(pattern.c_str());
        ::close(fd);
        errno = saved;
        return false;
    }
    target_ = target;
    path_ = std::move(pattern);
    fd_ = fd;
    return true;
}

bool TemporaryFile::write(const void* data, size_t size) {
    if (fd_ >= 0) return platform::writeWhole(fd_, data, size);
    errno = EBADF;
    return false;
}

bool TemporaryFile::replaceTarget(bool overwrite) {
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    if (!platform::syncFile(fd_) ||
        !platform::renameFile(path_.c_str(), target_.c_str(), overwrite))
        return false;
    ::close(fd_);
    fd_ = -1;
    platform::syncFolder(platform::folderOf(target_));
    return true;
}

TemporaryFolder::~TemporaryFolder() {
    if (fd_ < 0) return;
    platform::removeTree(path_);
    ::close(fd_);
}

bool TemporaryFolder::create(const std::string& parent) {
    platform::removeStaleTemporaries(parent);
    // mkdtemp takes no suffix: the random part is drawn here, and a name
    // that is taken is drawn again.
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = platform::kPrefix;
        for (size_t i = 0; i < platform::kRandomChars; ++i)
            name += kLetters[random() % (sizeof kLetters - 1)];
        const std::string path = platform::inFolder(parent, name + platform::kSuffix);
        if (::mkdir(path.c_str(), 0700) != 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) {
            const int saved = errno;
            if (fd >= 0) ::close(fd);
            ::rmdir(path.c_str());
            errno = saved;
            return false;
        }
        path_ = path;
        fd_ = fd;
        return true;
    }
    errno = EEXIST;
    return false;
}

} // namespace velkora
