// Pages: creating, deleting, copying and listing them, and the project's
// current page.
#include "velkora/ProjectPages.h"
#include "PLib/Report.h"
#include "PProj/PageWalk.h"
#include "PProj/ProjectReports.h"
#include "PProj/RecordTarget.h"
#include "velkora/Project.h"

#include <algorithm>

using namespace velkora::proj;

namespace {

constexpr const char* kPageSource = "PProj/Page";
constexpr int32_t kTooManyPages = 999000000;

int wrongPage(const char* function, int hPage) {
    return VK_FAIL(PROJ_ERR_WRONGPAGE, kPageSource, "PProj: Wrong page handler. %s : hpage = %i",
                   function, hPage);
}

// Stores page `hPage` (0: the page after the highest one); the handle or a code.
int CreatePage(PProj& project, int32_t hPage) {
    if (project.memoryDb < 0) return noDatabase(kPageSource, "CreatePage()", project.handle);
    const QBHANDLE db = project.memoryDb;
    if (hPage != 0) {
        if (hPage < 0 || hPage % kPageStep != 0) return wrongPage("Proj_CreatePage()", hPage);
        if (recordExists(db, nullptr, hPage))
            return VK_FAIL(PROJ_ERR_PAGEEXISTS, kPageSource,
                           "PProj: Page with whis handler already exists. %s : hpage = %i",
                           "CreatePage()", hPage);
    } else {
        const std::vector<int32_t> pages = pageHandles(project);
        hPage = pages.empty() ? kPageStep : pages.back() + kPageStep;
    }
    if (hPage >= kTooManyPages)
        return VK_FAIL(PROJ_ERR_TOOMANYPAGES, kPageSource, "PProj: Too many pages in project.");
    if (const int rc = storeNewRecord(db, "PPG", hPage, kPageSource, "CreatePage()")) return rc;
    return hPage;
}

// Stores a copy of the source record `record` (ID `id` on page `srcPage`)
// under the same part number on `dstPage` of the destination, with its
// attachment and its part references moved onto the destination page.
int copyRecord(const PProj& src, QBREC record, int32_t id, int32_t srcPage, const PProj& dst,
               int32_t dstPage) {
    const velkora::qbase::RecordAttachment attachment =
        velkora::qbase::attachmentOf(src.memoryDb, record);
    const int32_t newId = id - srcPage + dstPage;
    qbsetID(src.memoryDb, record, nullptr, &newId);
    rebasePartReferences(src, src.memoryDb, &record);
    if (saveWithAttachment(dst.memoryDb, record, attachment) != 0)
        return cannotSaveRecord(kPageSource, "Proj_CopyPage()");
    return 0;
}

} // namespace

int Proj_CreatePage(int hPrj, bool makeCurrent, int hPage) {
    PProj* project = ProjectGetClass(hPrj, "Proj_CreatePage", kPageSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    const int result = CreatePage(*project, hPage);
    if (!isPageHandle(result)) return wrongPage("Proj_CreatePage()", result);
    if (makeCurrent) project->currentPage = result;
    return result;
}

int Proj_DeletePage(int hPrj, int hPage) {
    PProj* project = ProjectGetClass(hPrj, "Proj_DeletePage", kPageSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    if (project->memoryDb < 0) return noDatabase(kPageSource, "Proj_DeletePage()", project->handle);
    if (hPage == -1) hPage = project->currentPage;
    if (hPage <= 0) return noCurrentPage(kPageSource, "Proj_DeletePage()");
    const QBHANDLE db = project->memoryDb;
    // Only a page record is deleted here, never a part or the project record
    // that a wrong handle would name.
    if (recordExists(db, "PPG", hPage))
        walkPage(*project, hPage, "Proj_DeletePage", kPageSource,
                 [db](QBREC, int32_t id, bool) { qbdeleterec(db, nullptr, &id); });
    if (project->currentPage == hPage) project->currentPage = -1;
    if (qbdeleterec(db, "PPG", &hPage) != 0)
        return VK_FAIL(PROJ_ERR_DELETERECORD, kPageSource, "PProj: Can't delete record. %s",
                       "Proj_DeletePage()");
    return 0;
}

int Proj_CopyPage(int hPrjDest, int hPageDest, int hPrjSrc, int hPageSrc) {
    PProj* dst = ProjectGetClass(hPrjDest, "Proj_CopyPage", kPageSource);
    if (!dst) return PROJ_ERR_NOPROJECT;
    PProj* src = ProjectGetClass(hPrjSrc, "Proj_CopyPage", kPageSource);
    if (!src) return PROJ_ERR_NOPROJECT;
    // The source first: nothing in the destination is touched unless the
    // source page exists.
    if (hPageSrc == -1) {
        if (src->currentPage < 0) return noCurrentPage(kPageSource, "Proj_CopyPage()");
        hPageSrc = src->currentPage;
    }
    if (!isPageHandle(hPageSrc)) return wrongPage("Proj_CopyPage()", hPageSrc);
    if (!recordExists(src->memoryDb, "PPG", hPageSrc))
        return pageNotFound(kPageSource, "Proj_CopyPage()", hPageSrc);
    if (hPageDest != 0) {
        // Replacing the source page by itself would delete it before the copy.
        if (!isPageHandle(hPageDest) || (dst == src && hPageDest == hPageSrc))
            return wrongPage("Proj_CopyPage()", hPageDest);
        Proj_DeletePage(hPrjDest, hPageDest);
    } else {
        hPageDest = Proj_CreatePage(hPrjDest, false, 0);
        if (hPageDest < 0) return hPageDest;
    }
    const velkora::qbase::OwnedRecord pageRecord(
        qbfindrec(src->memoryDb, "PPG", &hPageSrc, QB_EQUAL));
    int rc = copyRecord(*src, pageRecord.get(), hPageSrc, hPageSrc, *dst, hPageDest);
    walkPage(*src, hPageSrc, "Proj_CopyPage", kPageSource, [&](QBREC record, int32_t id, bool) {
        if (const int failed = copyRecord(*src, record, id, hPageSrc, *dst, hPageDest)) rc = failed;
    });
    return rc;
}

int Proj_CopyPage(int hPrj, int hPageDest, int hPageSrc) {
    return Proj_CopyPage(hPrj, hPageDest, hPrj, hPageSrc);
}

int Proj_SetCurrentPage(int hPrj, int hPage) {
    PProj* project = ProjectGetClass(hPrj, "Proj_SetCurrentPage", kPageSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    if (hPage == -1) {
        project->currentPage = -1;
        return 0;
    }
    if (!isPageHandle(hPage)) return wrongPage("Proj_SetCurrentPage()", hPage);
    if (!recordExists(project->memoryDb, "PPG", hPage))
        return pageNotFound(kPageSource, "Proj_SetCurrentPage()", hPage);
    project->currentPage = hPage;
    return 0;
}

int Proj_GetCurrentPage(int hPrj) {
    const PProj* project = ProjectGetClass(hPrj, "Proj_GetCurrentPage", kPageSource);
    return project ? project->currentPage : PROJ_ERR_NOPROJECT;
}

int Proj_GetPages(int hPrj, Pvector<int, 32>* list) {
    const PProj* project = ProjectGetClass(hPrj, "Proj_GetPages", kPageSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    if (!list) return nullList(kPageSource, "Proj_GetPages()");
    list->clear();
    for (const int32_t page : pageHandles(*project))
        list->append(page);
    return list->count();
}

int Proj_GetPagesInt(int hPrj, int* pages, int capacity) {
    const PProj* project = ProjectGetClass(hPrj, "Proj_GetPagesInt", kPageSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    const std::vector<int32_t> handles = pageHandles(*project);
    const int count = static_cast<int>(handles.size());
    if (!pages || count > capacity) return 0;
    std::copy(handles.begin(), handles.end(), pages);
    return count;
}

int Proj_NPage(int hPrj) {
    const PProj* project = ProjectGetClass(hPrj, "Proj_NPage", kPageSource);
    return project ? static_cast<int>(pageHandles(*project).size()) : PROJ_ERR_NOPROJECT;
}

int Proj_GetPageIndex(int hPrj, int hPage) {
    const PProj* project = ProjectGetClass(hPrj, "Proj_GetPageIndex", kPageSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    if (hPage == -1) hPage = project->currentPage;
    if (hPage < 1) return noCurrentPage(kPageSource, "Proj_PageIndex()");
    const std::vector<int32_t> pages = pageHandles(*project);
    const auto found = std::lower_bound(pages.begin(), pages.end(), hPage);
    return found != pages.end() && *found == hPage ? static_cast<int>(found - pages.begin()) : -1;
}

int Proj_IthPage(int hPrj, int index) {
    const PProj* project = ProjectGetClass(hPrj, "Proj_IthPage", kPageSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    const std::vector<int32_t> pages = pageHandles(*project);
    return index >= 0 && index < static_cast<int>(pages.size()) ? pages[index] : 0;
}
