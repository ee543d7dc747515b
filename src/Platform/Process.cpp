#include "Platform/Process.h"

#include <csignal>
#include <cstdlib>
#include <dlfcn.h>
#include <fstream>
#include <limits.h>
#include <unistd.h>

namespace velkora::platform {
namespace {
std::string directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The value of a field of /proc/self/status ("Umask:", "TracerPid:"), or "".
std::string statusField(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key)
        if (key == field) return status >> key ? key : std::string();
    return {};
}

std::string& moduleDirectoryOverride() {
    static std::string directory;
    return directory;
}
} // namespace

std::string moduleDirectory() {
    if (!moduleDirectoryOverride().empty()) return moduleDirectoryOverride();
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&moduleDirectory), &info) == 0 || !info.dli_fname) return {};
    char resolved[PATH_MAX];
    if (!realpath(info.dli_fname, resolved)) return {};
    return directoryOf(resolved);
}

void setModuleDirectory(const std::string& directory) {
    moduleDirectoryOverride() = directory;
}

std::string executableDirectory() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    path[n] = '\0';
    return directoryOf(path);
}

std::string tempDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = (tmp && *tmp) ? tmp : "/tmp";
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    return dir;
}

mode_t currentUmask() {
    const std::string octal = statusField("Umask:");
    if (octal.empty() || octal.size() > 4 ||
        octal.find_first_not_of("01234567") != std::string::npos)
        return 077;
    return static_cast<mode_t>(std::stoul(octal, nullptr, 8)) & 0777;
}

bool debuggerAttached() {
    const std::string pid = statusField("TracerPid:");
    return !pid.empty() && pid != "0";
}

void debugBreak() {
    if (debuggerAttached()) std::raise(SIGTRAP);
}

} // namespace velkora::platform
