// Project files: opening (every record copied in), saving (every record
// copied out to a file written whole), closing, and the in-use flag.
#include "PLib/Report.h"
#include "PProj/ProjectDatabase.h"
#include "PProj/ProjectObject.h"
#include "PProj/ProjectReports.h"
#include "PProj/RecordTarget.h"
#include "Platform/TemporaryFile.h"
#include "velkora/FileSearch.h"
#include "velkora/Project.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <unistd.h>

using velkora::proj::cannotSaveRecord;

namespace {

constexpr const char* kFileSource = "PProj/File";

int fileNotFound(const char* function, const std::string& name) {
    return VK_FAIL(PROJ_ERR_FILENOTFOUND, kFileSource,
                   "PProj: File not found. %s : filename = \"%s\"", function, name.c_str());
}

int fileNameTooLong(const char* function, const std::string& name, int code) {
    return VK_FAIL(code, kFileSource, "PProj: Full file name too long. %s : filename = \"%s\"",
                   function, name.c_str());
}

// The in-use flag of an open project file: 1 in use, 0 free or absent.
int readInUse(QBHANDLE db) {
    const int32_t id = PProj::kProjectRecordId;
    int16_t flag = 0;
    qbfindatt(db, "PPR", &id, PProj::kInUseAttribute, nullptr, &flag, sizeof flag);
    return flag;
}

// Writes the in-use flag into an open project file (creating its project
// record if it has none).
int writeInUse(QBHANDLE db, int16_t flag) {
    const int32_t id = PProj::kProjectRecordId;
    velkora::qbase::OwnedRecord record(qbfindrec(db, "PPR", &id, QB_EQUAL));
    if (!record) record.reset(qbcreaterec(db, "PPR", &id));
    int rc =
        record ? velkora::qbase::insertAttribute(db, record, PProj::kInUseAttribute, &flag, 1) : -1;
    if (rc == 0) rc = qbsaverec(db, record.get());
    return rc;
}

// Opens the project's file on its own to clear its in-use flag.
int FileUnMarkInUse(const PProj& project) {
    const QBHANDLE file =
        qbopendatabase(project.ddqPath.c_str(), project.fileName.c_str(), QB_OPEN);
    if (file < 0) return fileNotFound("FileUnMarkInUse()", project.fileName);
    int rc = readInUse(file) ? writeInUse(file, 0) : 0;
    if (const int closed = qbclosedatabase(file); rc == 0) rc = closed;
    if (rc != 0) return cannotSaveRecord(kFileSource, "FileUnMarkInUse()");
    return 0;
}

// The full path of a file to create: an absolute path as given, a relative
// one in the current directory.
std::string pathToCreate(const char* fileName) {
    std::error_code error;
    const auto absolute = std::filesystem::absolute(fileName, error);
    return error ? std::string(fileName) : absolute.lexically_normal().string();
}

// Whether `path` can be written without touching what is there now.
bool canCreate(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path target(path);
    if (target.filename().empty()) return false;
    if (fs::exists(target, error))
        return fs::is_regular_file(target, error) && ::access(path.c_str(), W_OK) == 0;
    const fs::path dir = target.parent_path();
    return fs::is_directory(dir, error) && ::access(dir.c_str(), W_OK) == 0;
}

} // namespace

int Proj_OpenFile(int hPrj, const char* fileName, int mode) {
    PProj* project = ProjectGetClass(hPrj, "Proj_OpenFile", kFileSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    // Everything that can be refused is refused before the project changes.
    if (mode != PROJ_MODE_RDWR && mode != PROJ_MODE_READ)
        return VK_FAIL(PROJ_ERR_OPENMODE, kFileSource, "PProj: Unknown open mode. mode = %i", mode);
    const auto found = fileName ? velkora::searchPath(fileName) : std::nullopt;
    if (!found) return fileNotFound("Proj_OpenFile()", fileName ? fileName : "");
    if (found->size() >= PProj::kMaxPath)
        return fileNameTooLong("Proj_OpenFile", *found, PROJ_ERR_FILENOTFOUND);
    const QBHANDLE file = qbopendatabase(project->ddqPath.c_str(), found->c_str(),
                                         mode == PROJ_MODE_RDWR ? QB_OPEN : QB_OPEN_READ);
    if (file < 0) return fileNotFound("Proj_OpenFile()", *found);
    velkora::platform::removeStaleTemporaries(std::filesystem::path(*found).parent_path());

    // The previous file goes under its own mode, then the new one comes in.
    Proj_CloseFile(hPrj, false);
    project->openMode = mode;
    project->fileName = *found;
    if (mode == PROJ_MODE_RDWR)
        qbbeginquickupdate(file);
    else
        qbbeginquickread(file);
    // An ID names one record of a project: a file holding two records under
    // one ID (only one altered by hand can) is refused by the copy.
    const int copied = qbcopyrecords(file, project->memoryDb);
    const bool duplicate = copied == QB_E_FORMAT;
    const bool damaged = qberror(file) != 0 || copied < 0;
    int marked = 0;
    if (!damaged && mode == PROJ_MODE_RDWR) marked = writeInUse(file, 1);
    qbendquick(file);
    if (const int closed = qbclosedatabase(file); marked == 0) marked = closed;

    if (damaged) {
        project->fileName.clear();
        Proj_ClearDb(hPrj);
        if (duplicate)
            VK_FAIL(0, kFileSource,
                    "PProj: Two records with one ID in the file. Proj_OpenFile() : "
                    "filename = \"%s\"",
                    found->c_str());
        return fileNotFound("Proj_OpenFile()", *found);
    }
    if (copied > 0 || marked) return cannotSaveRecord(kFileSource, "Proj_OpenFile()");
    return 0;
}

int Proj_SaveFile(int hPrj) {
    PProj* project = ProjectGetClass(hPrj, "Proj_SaveFile", kFileSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    if (project->fileName.empty())
        return VK_FAIL(PROJ_ERR_NOFILE, kFileSource, "PProj: No opened file in the project. %s",
                       "Proj_SaveFile()");
    return Proj_SaveAsFile(hPrj, nullptr);
}

int Proj_SaveAsFile(int hPrj, const char* fileName) {
    PProj* project = ProjectGetClass(hPrj, "Proj_SaveAsFile", kFileSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    std::string target;
    if (fileName) {
        target = pathToCreate(fileName);
        if (target.size() >= PProj::kMaxPath)
            return fileNameTooLong("Proj_SaveAsFile()", target, PROJ_ERR_CREATEFILE);
        if (!canCreate(target))
            return VK_FAIL(PROJ_ERR_CREATEFILE, kFileSource, "PProj: Can't create file \"%s\"",
                           fileName);
    } else if (project->fileName.empty()) {
        return VK_FAIL(PROJ_ERR_NOFILENAME, kFileSource, "PProj: No file name given.");
    } else if (project->openMode == PROJ_MODE_READ) {
        return VK_FAIL(PROJ_ERR_READONLY, kFileSource,
                       "PProj: The file is opened for read only, can't write it.");
    } else {
        target = project->fileName;
        // A file made read-only is not replaced behind its owner's back.
        if (!canCreate(target))
            return VK_FAIL(PROJ_ERR_CREATEFILE, kFileSource, "PProj: Can't create file \"%s\"",
                           target.c_str());
    }

    // The new file is written beside the target and replaces it on close.
    const QBHANDLE file = qbopendatabase(project->ddqPath.c_str(), target.c_str(), QB_CREATE);
    if (file < 0)
        return VK_FAIL(PROJ_ERR_CREATEFILE, kFileSource, "PProj: Can't create file \"%s\"",
                       target.c_str());
    qbbeginquickupdate(file);
    // The memory database holds no two records of one ID: copied whole.
    const int copied = qbcopyrecords(project->memoryDb, file);
    const int failed = copied < 0 ? 1 : copied;
    const int marked = writeInUse(file, 1);
    qbendquick(file);
    const int closed = qbclosedatabase(file);
    if (failed || marked) return cannotSaveRecord(kFileSource, "Proj_SaveAsFile()");
    if (closed != 0)
        return VK_FAIL(PROJ_ERR_CREATEFILE, kFileSource, "PProj: Can't create file \"%s\"",
                       target.c_str());

    // Saved: a RdWr file left behind is released, and the project is now a
    // RdWr project of the new file.
    if (project->openMode == PROJ_MODE_RDWR && !project->fileName.empty() &&
        project->fileName != target)
        FileUnMarkInUse(*project);
    project->fileName = target;
    project->openMode = PROJ_MODE_RDWR;
    return 0;
}

int Proj_CloseFile(int hPrj, bool save) {
    PProj* project = ProjectGetClass(hPrj, "Proj_CloseFile", kFileSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    if (!project->fileName.empty()) {
        if (save)
            if (const int rc = Proj_SaveFile(hPrj); rc != 0) return rc;
        if (project->openMode == PROJ_MODE_RDWR) FileUnMarkInUse(*project);
        project->fileName.clear();
    }
    return Proj_ClearDb(hPrj);
}

int Proj_FileInUse(int hPrj, const char* fileName) {
    PProj* project = ProjectGetClass(hPrj, "Proj_FileInUse", kFileSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    const auto found = fileName ? velkora::searchPath(fileName) : std::nullopt;
    if (!found) return fileNotFound("Proj_FileInUse()", fileName ? fileName : "");
    const QBHANDLE file = qbopendatabase(project->ddqPath.c_str(), found->c_str(), QB_OPEN_READ);
    if (file < 0) return fileNotFound("Proj_FileInUse()", *found);
    const int flag = readInUse(file);
    qbclosedatabase(file);
    return flag;
}

int Proj_GetFileOpenMode(int hPrj) {
    PProj* project = ProjectGetClass(hPrj, "Proj_GetFileOpenMode", kFileSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    if (project->fileName.empty())
        return VK_FAIL(PROJ_ERR_NOFILE, kFileSource, "PProj: No opened file in the project. %s",
                       "Proj_GetFileOpenMode()");
    return project->openMode;
}

const char* Proj_GetFileName(int hPrj) {
    static char name[PProj::kMaxPath];
    PProj* project = ProjectGetClass(hPrj, "Proj_GetFileName", kFileSource);
    if (!project) return nullptr;
    std::snprintf(name, sizeof name, "%s", project->fileName.c_str());
    return name;
}
