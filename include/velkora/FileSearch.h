#ifndef VELKORA_FILE_SEARCH_H
#define VELKORA_FILE_SEARCH_H
/// @file
/// Finding the files the library reads: its data folder (data dictionaries,
/// text-table and catalogue sources) and files named without a folder, such as
/// the dictionary a catalogue or project is opened with. Both only look; they
/// report nothing and keep no state.
#include "velkora/Export.h"

#include <optional>
#include <string>
#include <vector>

namespace velkora {

/// Where the data folder was found, and where it was looked for.
struct DataDirectorySearch {
    std::optional<std::string> found; ///< the first folder that exists
    std::vector<std::string> tried;   ///< every folder looked at, in order
};

/// The data folder: `given` when not empty (then the only candidate), else
/// $VELKORA_DATA, else the installed share/velkora seen from the library and
/// from the executable, else data/ beside the executable (a build tree).
VELKORA_API DataDirectorySearch findDataDirectory(const std::string& given = "");

/// The path search. An absolute `fileName` is taken as given; a relative one
/// is looked for in the current folder, then the executable's folder, then
/// each folder of VELKORA_PATH (colon-separated), then the data folder. PATH
/// is never searched. The absolute path of the first regular file found, or
/// nothing (also for an empty name).
VELKORA_API std::optional<std::string> searchPath(const std::string& fileName);

} // namespace velkora

#endif // VELKORA_FILE_SEARCH_H
