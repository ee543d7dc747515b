// Parts: creating, deleting and copying them.
#include "velkora/ProjectParts.h"
#include "PLib/Report.h"
#include "PProj/PageWalk.h"
#include "PProj/ProjectReports.h"
#include "PProj/RecordTarget.h"
#include "velkora/Project.h"

using namespace velkora::proj;

namespace {

constexpr const char* kPartSource = "PProj/Part";

int tooManyParts(int hPart) {
    return VK_FAIL(PROJ_ERR_TOOMANYPARTS, kPartSource,
                   "PProj: Too many parts in a page. hpart = %i", hPart);
}

// Stores part `hPart` (0: after the last record of the page); the handle or a code.
int CreatePart(const PProj& project, const char* cls, int hPage, int32_t hPart) {
    if (project.memoryDb < 0) return noDatabase(kPartSource, "CreatePart()", project.handle);
    if (hPage == -1) hPage = project.currentPage;
    if (hPage <= 0) return noCurrentPage(kPartSource, "CreatePart()");
    // A record of such a class would be no part: no part list would hold it.
    if (!cls || !isPartClass(cls))
        return VK_FAIL(PROJ_ERR_CREATERECORD, kPartSource,
                       "PProj: Class \"%s\" is no part class. %s", cls ? cls : "(null)",
                       "CreatePart()");
    if (hPart != 0) {
        if (!isPartHandle(hPart)) return wrongPart(kPartSource, "CreatePart()", hPart);
        if (recordExists(project.memoryDb, nullptr, hPart))
            return VK_FAIL(PROJ_ERR_PARTEXISTS, kPartSource,
                           "PProj: Part with whis handler already exists. %s : hpart = %i",
                           "CreatePart()", hPart);
    } else {
        // After part 999,999 comes the next page's handle, never a part.
        hPart = nextPartHandle(project, hPage);
        if (!isPartHandle(hPart)) return tooManyParts(hPart);
    }
    if (const int rc = storeNewRecord(project.memoryDb, cls, hPart, kPartSource, "CreatePart()"))
        return rc;
    return hPart;
}

// Copies part `hSrc` of `src` onto part `hDest` of `dst` (-1: a new part
// after the last record of the destination's current page), re-basing its
// part references with the list of `rebaseWith`. Every check comes before
// the destination is touched, and only a part is ever replaced. The
// destination handle or a code.
int copyPart(const PProj& dst, int hDest, const PProj& src, int hSrc, const PProj& rebaseWith) {
    if (!isPartHandle(hSrc)) return wrongPart(kPartSource, "Proj_CopyPart()", hSrc);
    if (hDest == -1) {
        if (dst.currentPage < 0) return noCurrentPage(kPartSource, "Proj_CopyPart()");
        hDest = nextPartHandle(dst, dst.currentPage);
        if (!isPartHandle(hDest)) return tooManyParts(hDest);
    } else if (!isPartHandle(hDest)) {
        return wrongPart(kPartSource, "Proj_CopyPart()", hDest);
    } else if (!recordExists(dst.memoryDb, nullptr, hDest)) {
        return partNotFound(kPartSource, "Proj_CopyPart()", hDest);
    }
    const velkora::qbase::OwnedRecord record = findRecord(src, hSrc);
    if (!record) return partNotFound(kPartSource, "Proj_CopyPart()", hSrc);
    qbdeleterec(dst.memoryDb, nullptr, &hDest);
    const velkora::qbase::RecordAttachment attachment =
        velkora::qbase::attachmentOf(src.memoryDb, record.get());
    qbsetID(src.memoryDb, record.get(), nullptr, &hDest);
    QBREC copy = record.get();
    rebasePartReferences(rebaseWith, src.memoryDb, &copy);
    if (saveWithAttachment(dst.memoryDb, record.get(), attachment) != 0)
        return cannotSaveRecord(kPartSource, "Proj_CopyPart()");
    return hDest;
}

} // namespace

int Proj_CreatePart(int hPrj, const char* cls, int hPage, int hPart) {
    const PProj* project = ProjectGetClass(hPrj, "Proj_CreatePart", kPartSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    const int result = CreatePart(*project, cls, hPage, hPart);
    if (result < 1) return cannotCreateRecord(kPartSource, "Proj_CreatePart()");
    return result;
}

int Proj_DeletePart(int hPrj, int hPart, bool withAccessories) {
    const PProj* project = ProjectGetClass(hPrj, "Proj_DeletePart", kPartSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    if (!isPartHandle(hPart)) return wrongPart(kPartSource, "Proj_DeletePart()", hPart);
    if (withAccessories) {
        Pvector<int, 32> accessories;
        Proj_GetAccessories(hPrj, hPart, &accessories, true);
        for (int i = 0; i < accessories.count(); ++i)
            Proj_DeletePart(hPrj, accessories[i], false);
    }
    return qbdeleterec(project->memoryDb, nullptr, &hPart);
}

int Proj_CopyPart(int hPrj, int hDest, int hSrc) {
    const PProj* project = ProjectGetClass(hPrj, "Proj_CopyPart", kPartSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    return copyPart(*project, hDest, *project, hSrc, *project);
}

int Proj_CopyPart(int hPrjDest, int hDest, int hPrjSrc, int hSrc) {
    const PProj* dst = ProjectGetClass(hPrjDest, "Proj_CopyPart", kPartSource);
    if (!dst) return PROJ_ERR_NOPROJECT;
    const PProj* src = ProjectGetClass(hPrjSrc, "Proj_CopyPart", kPartSource);
    if (!src) return PROJ_ERR_NOPROJECT;
    const int result = copyPart(*dst, hDest, *src, hSrc, *dst);
    return result < 0 ? result : 0;
}

int Proj_IsAccessory(int hPrj, int hPart) {
    const PProj* project = ProjectGetClass(hPrj, "Proj_IsAccessory", kPartSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    int32_t owner = 0;
    int16_t count = 0;
    qbfindatt(project->memoryDb, nullptr, &hPart, PROJ_ATT_OWNER, &count, &owner, sizeof owner);
    return count >= 1 ? 1 : 0;
}
