// Whether the attribute index of a technical database is current, and
// loading it from its "ndx" file.
#include "PTech/IndexUse.h"

#include "PLib/Report.h"
#include "PTech/IndexFile.h"
#include "velkora/PTech.h"

#include <sys/stat.h>

namespace velkora::tech {
namespace {

constexpr const char* kIndexUseSource = "PTech/IndexUse";

bool modificationTime(const std::string& path, timespec& time) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return false;
    time = status.st_mtim;
    return true;
}

} // namespace

bool indexUpdateNeeded(const TechDatabase& db) {
    timespec indexTime{};
    timespec dataTime{};
    if (!modificationTime(indexFilePath(db.dataPath), indexTime) ||
        !modificationTime(db.dataPath, dataTime))
        return true;
    return indexTime.tv_sec < dataTime.tv_sec ||
           (indexTime.tv_sec == dataTime.tv_sec && indexTime.tv_nsec < dataTime.tv_nsec);
}

void installIndex(TechDatabase& db, AttributeIndex index) {
    db.index = std::move(index);
    db.indexSearch.reset();
}

LoadResult loadIndex(TechDatabase& db) {
    installIndex(db, {});
    const std::string path = indexFilePath(db.dataPath);
    AttributeIndex index;
    std::string problem;
    switch (readIndexFile(path, index, problem)) {
    case IndexReadResult::Loaded:
        installIndex(db, std::move(index));
        return LoadResult::Loaded;
    case IndexReadResult::Damaged:
        VK_WARN(0, kIndexUseSource,
                "PTech: Index file is damaged and will be rebuilt. %s : %s (%s)", "LoadIndex()",
                path.c_str(), problem.c_str());
        return LoadResult::Damaged;
    case IndexReadResult::Missing:
        break;
    }
    VK_FAIL(0, kIndexUseSource, "PTech: File not found. %s : %s", "fopenIndexFile()", path.c_str());
    VK_FAIL(0, kIndexUseSource, "PTech: File not found. %s : %s", "LoadIndex()", path.c_str());
    return LoadResult::Missing;
}

} // namespace velkora::tech

using namespace velkora::tech;

bool Tech_IndexUpdateNeeded(int hTech) {
    TechDatabase* db =
        guardTech(hTech, "Tech_fIndexNeedsUpdate", kIndexUseSource, GuardWording::Tight, false);
    return db && indexUpdateNeeded(*db);
}
