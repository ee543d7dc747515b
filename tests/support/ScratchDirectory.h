#pragma once
// The scratch directory and sample-data helpers under their first names:
// TempDir (TempDir.h) and dataFile (DataFile.h).
#include "support/DataFile.h"
#include "support/TempDir.h"

namespace velkora::test {

using ScratchDirectory = TempDir;

} // namespace velkora::test
