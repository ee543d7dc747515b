#pragma once
// Files written whole (velkora/WholeFiles.h) and the clean-up of the
// temporaries that killed processes left. Temporaries are named
// ".velkora-XXXXXX.tmp" whatever the target is called, so a target name of
// up to 255 bytes still has room for one.
#include "velkora/WholeFiles.h"

#include <string>

namespace velkora::platform {

using velkora::TemporaryFile;
using velkora::TemporaryFolder;

// Removes the temporaries in `folder` ("" is the current folder) left by
// processes that ended: files and folders named as above, last changed
// before this process started and locked by nobody. Problems are passed
// over.
void removeStaleTemporaries(const std::string& folder);

} // namespace velkora::platform
