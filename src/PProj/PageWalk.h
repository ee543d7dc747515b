#pragma once
// Page and part handle arithmetic and the walk over the records of one page,
// shared by the page, part and part-list modules. Records are ordered by ID,
// so a page record is followed by its parts in ascending handle order and
// then by the next page.
#include "PProj/PartReferences.h"
#include "PProj/ProjectObject.h"

#include <functional>
#include <vector>

namespace velkora::proj {

constexpr int32_t kPageStep = 1000000;
constexpr int32_t kLastPage = 998000000; // at most 998 pages

// 1,000,000 to 998,000,000 in steps of 1,000,000.
inline bool isPageHandle(int32_t handle) {
    return handle >= kPageStep && handle <= kLastPage && handle % kPageStep == 0;
}

// A page handle plus 1 to 999,999.
inline bool isPartHandle(int32_t handle) {
    return handle % kPageStep != 0 && isPageHandle(pageOf(handle));
}

// Records of the classes "PPR", "PPG", "PUN" and "PSP" are no parts.
bool isPartClass(const char* cls);

// -1 becomes the current page; a negative page then reports "No current
// page" naming `function` (with "()") from `source`. 0 or PROJ_ERR_NOCURRENTPAGE.
int resolvePage(const PProj& project, int& page, const char* function, const char* source);

// The page handles in ascending order. Jumps from page to page, so the
// cost grows with the number of pages, not of parts.
std::vector<int32_t> pageHandles(const PProj& project);

// Calls `visit` for every record after the page record of `page` whose ID
// lies on that page, in ID order, with its ID and whether it is a part. The
// successor is taken before the visit, so the visitor may change or delete
// the record. 0, or PROJ_ERR_PAGENOTFOUND after the report "Page not found"
// naming `function` from `source` when there is no page record.
using RecordVisitor = std::function<void(QBREC record, int32_t id, bool isPart)>;
int walkPage(const PProj& project, int32_t page, const char* function, const char* source,
             const RecordVisitor& visit);

// The handle after the last record on `page` (page + 1 for a page without
// parts), or 1 when the page has no record: not a part handle then, nor
// when the page is full.
int32_t nextPartHandle(const PProj& project, int32_t page);

} // namespace velkora::proj
