#include "velkora/FileSearch.h"

#include "Platform/Process.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace velkora {
namespace {

using platform::executableDirectory;
using platform::moduleDirectory;

namespace fs = std::filesystem;

std::vector<std::string> candidates(const std::string& given) {
    if (!given.empty()) return {given};
    std::vector<std::string> folders;
    if (const char* env = std::getenv("VELKORA_DATA"); env && *env) folders.emplace_back(env);
    const auto add = [&folders](const std::string& base, const char* relative) {
        if (!base.empty()) folders.push_back((fs::path(base) / relative).lexically_normal());
    };
    add(moduleDirectory(), VELKORA_DATA_FROM_LIB);
    add(executableDirectory(), VELKORA_DATA_FROM_BIN);
    add(executableDirectory(), "data");
    return folders;
}

} // namespace

DataDirectorySearch findDataDirectory(const std::string& given) {
    DataDirectorySearch search;
    for (std::string& folder : candidates(given)) {
        std::error_code error;
        const bool exists = fs::is_directory(folder, error);
        search.tried.push_back(folder);
        if (exists) {
            search.found = std::move(folder);
            break;
        }
    }
    return search;
}

} // namespace velkora
