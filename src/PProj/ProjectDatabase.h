#pragma once
// The project's in-memory database, shared by the Proj_ modules.
#include "PProj/ProjectObject.h"

// Opens a new in-memory database with a quick-update bracket that lasts its
// life, clears the current page and, when asked, stores the project record
// "PPR" with ID 0.
int ProjectQDbInit(PProj& project, bool withProjectRecord);

// Closes the in-memory database (handle -1).
void ProjectQDbClose(PProj& project);
