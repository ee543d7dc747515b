#include "Platform/Settings.h"

#include "Platform/FileLock.h"
#include "Platform/SettingsFormat.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velkora::platform {
namespace {

// What tells one version of a file from the next: every write renames a new
// file into place.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified = {};
    timespec changed = {};

    bool operator==(const FileIdentity& o) const {
        return exists == o.exists && device == o.device && inode == o.inode && size == o.size &&
               modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
               changed.tv_sec == o.changed.tv_sec && changed.tv_nsec == o.changed.tv_nsec;
    }
};

FileIdentity identityOf(const struct stat& st) {
    return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

struct CachedStore {
    FileIdentity identity;
    std::shared_ptr<const SettingsTree> tree;
};

std::mutex cacheMutex;
std::map<std::string, CachedStore>& cache() {
    static std::map<std::string, CachedStore> stores;
    return stores;
}

std::string systemError(const std::string& path) {
    return path + ": " + std::strerror(errno);
}

// Reads and parses the file; a missing file is an empty store.
std::string loadStore(const std::string& path, SettingsScope scope, FileIdentity& identity,
                      SettingsTree& tree) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? std::string() : systemError(path);
    struct stat st = {};
    std::string text;
    std::string error;
    if (::fstat(fd, &st) != 0) {
        error = systemError(path);
    } else {
        identity = identityOf(st);
        char buffer[65536];
        ssize_t n = 0;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
            if (n > 0) text.append(buffer, static_cast<size_t>(n));
        if (n < 0) error = systemError(path);
    }
    ::close(fd);
    if (error.empty() && !parseSettings(text, settingsRoot(scope), tree, error))
        error = path + ": " + error;
    return error;
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes `text` to "<path>.tmp", flushes it to the disk and renames it over
// `path`; the caller holds the store's lock, so the temporary name is its own.
// After a power loss the file is the old one or the new one, whole.
std::string replaceFile(const std::string& path, const std::string& text, mode_t mode) {
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return systemError(temporary);
    const bool written = ::fchmod(fd, mode) == 0 && writeAll(fd, text) && ::fsync(fd) == 0;
    const std::string error = written ? std::string() : systemError(temporary);
    if (::close(fd) != 0 || !written) {
        ::unlink(temporary.c_str());
        return error.empty() ? systemError(temporary) : error;
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string renameError = systemError(path);
        ::unlink(temporary.c_str());
        return renameError;
    }
    return {};
}

} // namespace

const char* settingsRoot(SettingsScope scope) {
    return scope == SettingsScope::User ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

std::string settingsFile(SettingsScope scope) {
    const bool user = scope == SettingsScope::User;
    const char* given = std::getenv(user ? "VELKORA_USER_SETTINGS" : "VELKORA_MACHINE_SETTINGS");
    if (given && *given) return given;
    std::string base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
        base = config;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::string(home) + "/.config";
    else
        base = ".config";
    return base + (user ? "/velkora/user.reg" : "/velkora/machine.reg");
}

SettingsSnapshot readSettings(SettingsScope scope) {
    const std::string path = settingsFile(scope);
    FileIdentity now;
    struct stat st = {};
    if (::stat(path.c_str(), &st) == 0) now = identityOf(st);
    std::lock_guard<std::mutex> guard(cacheMutex);
    CachedStore& cached = cache()[path];
    if (cached.tree && cached.identity == now) return {cached.tree, {}};
    auto tree = std::make_shared<SettingsTree>();
    FileIdentity loaded;
    std::string error = loadStore(path, scope, loaded, *tree);
    if (!error.empty()) {
        tree = std::make_shared<SettingsTree>();
        loaded = now; // a file that cannot be read is told about once
    }
    cached = {loaded, tree};
    return {tree, error};
}

std::string updateSettings(SettingsScope scope, const std::function<bool(SettingsTree&)>& change) {
    const std::string path = settingsFile(scope);
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!parent.empty() && !std::filesystem::create_directories(parent, ec) && ec)
        return parent.string() + ": " + ec.message();
    const std::string lockPath = path + ".lock";
    FileLockGuard lock(lockPath.c_str());
    if (!lock.held()) return systemError(lockPath);

    auto tree = std::make_shared<SettingsTree>();
    FileIdentity identity;
    if (std::string error = loadStore(path, scope, identity, *tree); !error.empty()) return error;
    if (!change(*tree)) return {};
    struct stat st = {};
    const mode_t mode = ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777
                        : scope == SettingsScope::User ? 0600
                                                       : 0644;
    if (std::string error = replaceFile(path, formatSettings(*tree, settingsRoot(scope)), mode);
        !error.empty())
        return error;
    if (::stat(path.c_str(), &st) == 0) {
        std::lock_guard<std::mutex> guard(cacheMutex);
        cache()[path] = {identityOf(st), tree};
    }
    return {};
}

} // namespace velkora::platform
