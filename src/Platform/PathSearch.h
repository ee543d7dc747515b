#pragma once
// Finding a file by name. An absolute path is taken as given; a relative one
// is looked for in the current directory, then the directory of the
// executable, then each folder of VELKORA_PATH (colon-separated), then the
// library's data folder (DataDirectory.h). PATH is never searched.
#include <optional>
#include <string>

namespace velkora::platform {

// The absolute path of the first regular file found, or nothing.
std::optional<std::string> searchPath(const std::string& fileName);

} // namespace velkora::platform
