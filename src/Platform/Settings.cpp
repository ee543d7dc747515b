#include "Platform/Settings.h"

#include "Platform/DiskCalls.h"
#include "Platform/FileLock.h"
#include "Platform/SettingsFormat.h"
#include "Platform/TemporaryFile.h"
#include "Platform/UserFolders.h"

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
std::string loadStore(const std::string& path, SettingsStore scope, FileIdentity& identity,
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

// Writes `text` over `path` through a temporary file beside it that is
// flushed to the disk and renamed over `path`: after a power loss the file is
// the old one or the new one, whole. A new file gets `mode` less the umask.
std::string replaceFile(const std::string& path, const std::string& text, mode_t mode) {
    TemporaryFile file;
    if (!file.create(path, mode) || !writeWhole(file.fd(), text.data(), text.size()) ||
        !file.replaceTarget())
        return systemError(path);
    return {};
}

// The file a store's name leads to: the name itself, or the file its
// symbolic links end at, so that a write replaces that file and the links
// stay (as editors do). Empty with errno set for a loop of links.
std::string linkedFile(const std::string& path) {
    constexpr int kMaxLinks = 40; // as the kernel follows
    std::filesystem::path file = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        std::error_code error;
        if (!std::filesystem::is_symlink(file, error)) return file.string();
        const std::filesystem::path target = std::filesystem::read_symlink(file, error);
        if (error) return file.string();
        file = target.is_absolute() ? target : file.parent_path() / target;
    }
    errno = ELOOP;
    return {};
}

} // namespace

const char* settingsRoot(SettingsStore scope) {
    return scope == SettingsStore::User ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

std::string settingsFile(SettingsStore scope) {
    const bool user = scope == SettingsStore::User;
    const char* given = std::getenv(user ? "VELKORA_USER_SETTINGS" : "VELKORA_MACHINE_SETTINGS");
    if (given && *given) return given;
    std::string base = userBaseFolder("XDG_CONFIG_HOME", ".config");
    if (base.empty()) base = ".config";
    return base + (user ? "/velkora/user.reg" : "/velkora/machine.reg");
}

SettingsSnapshot readSettings(SettingsStore scope) {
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

std::string updateSettings(SettingsStore scope, const std::function<bool(SettingsTree&)>& change) {
    const std::string named = settingsFile(scope);
    const std::filesystem::path parent = std::filesystem::path(named).parent_path();
    std::error_code ec;
    if (!parent.empty() && !std::filesystem::create_directories(parent, ec) && ec)
        return parent.string() + ": " + ec.message();
    const std::string path = linkedFile(named);
    if (path.empty()) return systemError(named);
    const std::string lockPath = path + ".lock";
    FileLockGuard lock(lockPath.c_str());
    if (!lock.held()) return systemError(lockPath);

    auto tree = std::make_shared<SettingsTree>();
    FileIdentity identity;
    std::string error = loadStore(path, scope, identity, *tree);
    const bool changed = error.empty() && change(*tree);
    const mode_t newStoreMode = scope == SettingsStore::User ? 0600 : 0644;
    if (changed)
        error = replaceFile(path, formatSettings(*tree, settingsRoot(scope)), newStoreMode);
    if (!changed || !error.empty()) {
        lock.removeIfCreated(); // a store left as it was gets no lock file beside it
        return error;
    }
    struct stat st = {};
    if (::stat(named.c_str(), &st) == 0) {
        std::lock_guard<std::mutex> guard(cacheMutex);
        cache()[named] = {identityOf(st), tree};
    }
    return {};
}

} // namespace velkora::platform
