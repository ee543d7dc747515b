#pragma once
// The folder of the sample data the subcommands read.
#include <string>

namespace velkora::cli {

// `given` when not empty, else $VELKORA_DATA, else "data".
std::string dataDirectory(const std::string& given);

// Puts a folder in front of the path search of the library (VELKORA_PATH),
// where it finds dictionaries such as the drawing engine's PDraw.ddq.
void searchDataFirst(const std::string& folder);

} // namespace velkora::cli
