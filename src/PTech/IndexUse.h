#pragma once
// Keeping the attribute index of a technical database: whether its file is
// current, and loading it. Internal to PTech.
#include "PTech/TechDatabase.h"

namespace velkora::tech {

// True when the index file is missing, unreadable or older than the data file.
bool indexUpdateNeeded(const TechDatabase& db);

enum class LoadResult { Loaded, Missing, Damaged };

// Replaces the database's index with the one in its file; reports a missing
// file as an error and a damaged one as a warning, leaving no index.
LoadResult loadIndex(TechDatabase& db);

void installIndex(TechDatabase& db, AttributeIndex index);

} // namespace velkora::tech
