#include "velkora/FileSearch.h"

#include "Platform/Process.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace velkora {
namespace {

using platform::executableDirectory;

namespace fs = std::filesystem;

bool isRegularFile(const fs::path& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::vector<fs::path> searchFolders() {
    std::vector<fs::path> folders;
    std::error_code error;
    const fs::path current = fs::current_path(error);
    if (!error) folders.push_back(current);
    const std::string executable = executableDirectory();
    if (!executable.empty()) folders.emplace_back(executable);
    if (const char* list = std::getenv("VELKORA_PATH")) {
        std::string_view rest = list;
        while (!rest.empty()) {
            const auto colon = rest.find(':');
            const std::string_view folder = rest.substr(0, colon);
            if (!folder.empty()) {
                fs::path absolute = fs::absolute(fs::path(folder), error);
                if (!error) folders.push_back(std::move(absolute));
            }
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    if (const auto data = findDataDirectory().found) folders.emplace_back(*data);
    return folders;
}

} // namespace

std::optional<std::string> searchPath(const std::string& fileName) {
    if (fileName.empty()) return std::nullopt;
    const fs::path name(fileName);
    if (name.is_absolute()) {
        if (isRegularFile(name)) return name.lexically_normal().string();
        return std::nullopt;
    }
    for (const fs::path& folder : searchFolders()) {
        const fs::path candidate = folder / name;
        if (isRegularFile(candidate)) return candidate.lexically_normal().string();
    }
    return std::nullopt;
}

} // namespace velkora
