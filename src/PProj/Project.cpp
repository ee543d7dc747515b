// Project objects: creation with the dictionary check, the in-memory
// database, clearing, releasing and lending the database handle.
#include "velkora/Project.h"
#include "PProj/ProjectReports.h"
#include "PProj/RecordTarget.h"

#include "PLib/Report.h"
#include "PProj/ProjectDatabase.h"
#include "PProj/ProjectObject.h"
#include "velkora/FileSearch.h"

#include <new>

using velkora::proj::storeNewRecord;

namespace {

constexpr const char* kProjectSource = "PProj/Project";

// The dictionary must give 32-bit IDs and 3-character classes.
int ProjectQDbCheckDDQ(const PProj& project) {
    const QBHANDLE ddq = ddq_opendatabase(project.ddqPath.c_str());
    if (ddq < 0)
        return VK_FAIL(PROJ_ERR_DDQOPEN, kProjectSource,
                       "PProj: Can't open DDQ file. %s : filename = \"%s\"", "ProjectQDbCheckDDQ()",
                       project.ddqPath.c_str());
    int16_t idType = 0, scope = 0, classLength = 0, idLength = 0;
    ddq_getIDinfo(ddq, &idType, &scope, &classLength, &idLength);
    ddq_releasedatabase(ddq);
    if (idType != QB_IDTYPE_DWORD)
        return VK_FAIL(PROJ_ERR_DDQIDTYPE, kProjectSource,
                       "PProj: ID must be of type DWORD. IDtype = %i", idType);
    if (classLength != 3)
        return VK_FAIL(PROJ_ERR_DDQCLASSLENGTH, kProjectSource,
                       "PProj: ClassID lenght must be 3. IDtype = %i", classLength);
    return 0;
}

// Finds the dictionary and checks it; reports and gives a code otherwise.
int Proj_CreateDb_Init(PProj& project, const char* ddqFile) {
    const auto found = ddqFile ? velkora::searchPath(ddqFile) : std::nullopt;
    if (!found || found->size() >= PProj::kMaxPath)
        return VK_FAIL(PROJ_ERR_FILENOTFOUND, kProjectSource,
                       "PProj: File not found. %s : filename = \"%s\"", "PProj: Proj_CreateDb()",
                       ddqFile ? ddqFile : "");
    project.ddqPath = *found;
    if (ProjectQDbCheckDDQ(project) != 0)
        return VK_FAIL(PROJ_ERR_WRONGDDQ, kProjectSource,
                       "PProj: Wrong DDQ file. Check requirements.");
    return 0;
}

} // namespace

int ProjectQDbInit(PProj& project, bool withProjectRecord) {
    project.memoryDb = qbopendatabase(project.ddqPath.c_str(), nullptr, QB_CREATE);
    if (project.memoryDb < 0) {
        project.memoryDb = -1;
        return VK_FAIL(PROJ_ERR_DDQOPEN, kProjectSource,
                       "PProj: Can't open DDQ file. %s : filename = \"%s\"", "ProjectQDbInit()",
                       project.ddqPath.c_str());
    }
    qbbeginquickupdate(project.memoryDb);
    project.currentPage = -1;
    if (!withProjectRecord) return 0;
    return storeNewRecord(project.memoryDb, "PPR", PProj::kProjectRecordId, kProjectSource,
                          "ProjectQDbInit()");
}

void ProjectQDbClose(PProj& project) {
    if (project.memoryDb < 0) return;
    qbclosedatabase(project.memoryDb);
    project.memoryDb = -1;
}

int Proj_CreateDb(int* hPrj, const char* ddqFile, int /*reserved*/) {
    if (!hPrj)
        return VK_FAIL(PROJ_ERR_NULLHANDLEPTR, kProjectSource,
                       "PProj: Pointer to database handler can't be NULL.");
    *hPrj = 0;
    auto owned = std::unique_ptr<PProj>(new (std::nothrow) PProj);
    if (!owned)
        return VK_FAIL(PROJ_ERR_NOMEMORY, kProjectSource,
                       "PProj: Cannot allocate memory for instance of PProj");
    PProj& project = *owned;
    const int handle = ProjectAdd(std::move(owned));
    if (handle == 0)
        return VK_FAIL(PROJ_ERR_NOMEMORY, kProjectSource,
                       "PProj: Cannot allocate memory for instance of PProj");
    if (const int rc = Proj_CreateDb_Init(project, ddqFile); rc != 0) {
        ProjectRemove(handle);
        return rc;
    }
    project.classIdLength = 3;
    ProjectQDbInit(project, true);
    if (project.memoryDb < 0) {
        Proj_ReleaseDb(handle);
        return VK_FAIL(PROJ_ERR_DBINIT, kProjectSource,
                       "PProj: Can't initialize database in the project.");
    }
    *hPrj = handle;
    return 0;
}

int Proj_ReleaseDb(int hPrj) {
    PProj* project = ProjectGetClass(hPrj, "Proj_ReleaseDb", kProjectSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    if (!project->fileName.empty()) Proj_CloseFile(hPrj, false);
    ProjectQDbClose(*project);
    ProjectRemove(hPrj);
    return 0;
}

int Proj_ClearDb(int hPrj) {
    PProj* project = ProjectGetClass(hPrj, "Proj_ClearDb", kProjectSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    ProjectQDbClose(*project);
    return ProjectQDbInit(*project, true);
}

bool Proj_ExistsDb(int hPrj) {
    return ProjectFind(hPrj) != nullptr;
}

int16_t Proj_GetDbHandle(int hPrj) {
    PProj* project = ProjectGetClass(hPrj, "Proj_GetDbHandle", kProjectSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    qbbeginquickupdate(project->memoryDb);
    return project->memoryDb;
}

int Proj_ReleaseDbHandle(int hPrj) {
    PProj* project = ProjectGetClass(hPrj, "Proj_ReleaseDbHandle", kProjectSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    qbendquick(project->memoryDb);
    return 0;
}

int Proj_GetUnits(int, int, int) {
    return 0;
}
