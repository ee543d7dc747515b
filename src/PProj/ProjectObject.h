#pragma once
// The project object behind a project handle, shared by the Proj_ modules.
#include "ServiceLib/QBase.h"
#include "velkora/PVector.h"

#include <cstdint>
#include <memory>
#include <string>

struct PProj {
    static constexpr uint32_t kTag = 0x50524F4A; // "JORP" in memory order
    static constexpr size_t kMaxPath = 260;      // paths hold at most 259 characters
    static constexpr int32_t kProjectRecordId = 0;
    static constexpr int kInUseAttribute = 1102;

    PProj();

    uint32_t tag = kTag;
    std::string ddqPath;           // full path of the dictionary
    QBHANDLE memoryDb = -1;        // the in-memory database, -1 when none
    int classIdLength = 0;         // 3 once the dictionary was accepted
    std::string fileName;          // full path of the project file, "" without one
    int32_t openMode = 0x52645772; // 'RdWr'
    int handle = -1;
    int currentPage = -1;
    Pvector<int, 32> partReferenceAttributes; // 1202, 1201, 1203 at creation
};

// The live project behind `hPrj`, or null after the report "PProj: Project
// with this handler is not found. %s : hPrj = %i" naming `function` (with
// "()") from `source`.
PProj* ProjectGetClass(int hPrj, const char* function, const char* source);
// The same without a report.
PProj* ProjectFind(int hPrj);
// Takes ownership of a new project and gives it its handle (0 when full).
int ProjectAdd(std::unique_ptr<PProj> project);
// Clears the tag and frees the project.
void ProjectRemove(int hPrj);
