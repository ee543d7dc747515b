#pragma once
// Finding the library's data folder (data dictionaries, text-table and
// catalogue sources): the folder a caller names, else $VELKORA_DATA, else the
// installed share/velkora seen from the library and from the program, else
// data/ beside the program (a build tree).
#include <optional>
#include <string>
#include <vector>

namespace velkora::platform {

struct DataDirectorySearch {
    std::optional<std::string> found; // the first folder that exists
    std::vector<std::string> tried;   // every folder looked at, in order
};

// `given` (empty for none) is the only candidate when it is set.
DataDirectorySearch findDataDirectory(const std::string& given = "");

} // namespace velkora::platform
