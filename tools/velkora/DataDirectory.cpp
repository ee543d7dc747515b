#include "DataDirectory.h"

#include "Messages.h"

#include "velkora/FileSearch.h"

#include <cstdlib>

namespace velkora::cli {

std::string dataDirectory(const std::string& given) {
    const DataDirectorySearch search = findDataDirectory(given);
    if (search.found) return *search.found;
    std::string tried;
    for (const std::string& folder : search.tried)
        tried += (tried.empty() ? "" : ", ") + folder;
    fail("no data folder found (tried " + tried + "); name one with --data");
}

void searchDataFirst(const std::string& folder) {
    const char* old = std::getenv("VELKORA_PATH");
    const std::string path = old && *old ? folder + ":" + old : folder;
    setenv("VELKORA_PATH", path.c_str(), 1);
}

} // namespace velkora::cli
