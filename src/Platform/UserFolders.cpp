#include "Platform/UserFolders.h"

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>

namespace velkora::platform {

std::string userBaseFolder(const char* variable, const char* underHome) {
    if (const char* given = std::getenv(variable); given && *given == '/') return given;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/" + underHome;
    return {};
}

bool makePrivateFolder(const std::string& folder) {
    // Each parent in turn, from the first below the root.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && part.back() != '/' && ::mkdir(part.c_str(), 0700) != 0 &&
            errno != EEXIST)
            return false;
        if (slash == std::string::npos) break;
    }
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) return false;
    if (!S_ISDIR(status.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

} // namespace velkora::platform
