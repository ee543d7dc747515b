#include "DataDirectory.h"

#include <cstdlib>

namespace velkora::cli {

std::string dataDirectory(const std::string& given) {
    if (!given.empty()) return given;
    const char* env = std::getenv("VELKORA_DATA");
    return env && *env ? env : "data";
}

void searchDataFirst(const std::string& folder) {
    const char* old = std::getenv("VELKORA_PATH");
    const std::string path = old && *old ? folder + ":" + old : folder;
    setenv("VELKORA_PATH", path.c_str(), 1);
}

} // namespace velkora::cli
