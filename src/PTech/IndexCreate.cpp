// Building the attribute index of a technical database from its records and
// writing it to the "ndx" file beside the data file.
#include "PLib/Report.h"
#include "PTech/IndexBuilder.h"
#include "PTech/IndexFile.h"
#include "PTech/IndexUse.h"
#include "ServiceLib/Owned.h"
#include "velkora/PTech.h"

#include <algorithm>

namespace velkora::tech {
namespace {

constexpr const char* kIndexCreateSource = "PTech/IndexCreate";

// One reference (key, class) per indexed attribute of every record.
AttributeIndex buildIndex(TechDatabase& db, const int* excludeIds, int excludeCount) {
    const int* excludeEnd = excludeIds && excludeCount > 0 ? excludeIds + excludeCount : excludeIds;
    IndexBuilder builder(db.syntax);
    const QBHANDLE h = db.dbHandle;
    char classId[QB_CLASSBUF];
    char key[kKeyBufferSize];
    for (qbase::OwnedRecord rec(qbfirstrec(h)); rec; rec.reset(qbnextrec(h, rec.get()))) {
        if (!readClassAndKey(db, asHandle(rec.get()), classId, key)) continue;
        int16_t attId = 0;
        int16_t count = 0;
        for (qbase::OwnedAttribute<> value(
                 qbcopyfirstatt(h, rec.get(), &attId, &count, nullptr, 0));
             value; value.reset(qbcopynextatt(h, rec.get(), &attId, &count, nullptr, 0)))
            if (std::find(excludeIds, excludeEnd, attId) == excludeEnd)
                builder.add(attId, key, classId);
    }
    return builder.finish();
}

} // namespace
} // namespace velkora::tech

using namespace velkora::tech;

int Tech_UseIndex(int hTech, bool rebuild, int* excludeIds, int excludeCount) {
    TechDatabase* db = guardTech(hTech, "Tech_UseIndex", kIndexCreateSource);
    if (!db) return 0;
    if (!rebuild && !indexUpdateNeeded(*db) && loadIndex(*db) == LoadResult::Loaded) return 0;

    installIndex(*db, {});
    AttributeIndex index = buildIndex(*db, excludeIds, excludeCount);
    const std::string path = indexFilePath(db->dataPath);
    // A walk that ended at a damaged record would give an index that leads
    // look-ups to other records: the catalogue goes without one.
    if (qberror(db->dbHandle) != 0)
        return VK_FAIL(TECH_E_INITDB, kIndexCreateSource,
                       "PTech: Damaged record in the catalogue, no index made. %s : %s",
                       "Tech_UseIndex()", db->dataPath.c_str());
    std::string problem;
    if (!writeIndexFile(path, index, problem)) {
        VK_FAIL(0, kIndexCreateSource, "PTech: File not found. %s : %s", "fopenIndexFile()",
                path.c_str());
        return VK_FAIL(TECH_E_FILENOTFOUND, kIndexCreateSource, "PTech: File not found. %s : %s",
                       "Tech_UseIndex()", path.c_str());
    }
    installIndex(*db, std::move(index));
    return 0;
}
