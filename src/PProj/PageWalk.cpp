#include "PProj/PageWalk.h"

#include "PProj/Project.h"
#include "PProj/ProjectReports.h"
#include "ServiceLib/Owned.h"

#include <cstring>
#include <utility>

namespace velkora::proj {

bool isPartClass(const char* cls) {
    for (const char* other : {"PPR", "PPG", "PUN", "PSP"})
        if (std::strncmp(cls, other, 3) == 0) return false;
    return true;
}

int resolvePage(const PProj& project, int& page, const char* function, const char* source) {
    if (page == -1) page = project.currentPage;
    if (page < 0) return noCurrentPage(source, withParentheses(function).c_str());
    return 0;
}

std::vector<int32_t> pageHandles(const PProj& project) {
    std::vector<int32_t> pages;
    const QBHANDLE db = project.memoryDb;
    for (int32_t from = kPageStep; from <= kLastPage;) {
        const qbase::OwnedRecord record(qbfindrec(db, nullptr, &from, QB_EQUALORNEXT));
        if (!record) break;
        char cls[QB_CLASSBUF] = {};
        int32_t id = 0;
        qbgetID(db, record.get(), cls, &id);
        const int32_t page = pageOf(id);
        if (id == page && isPageHandle(page) && std::strncmp(cls, "PPG", 3) == 0)
            pages.push_back(page);
        if (page > kLastPage) break;
        from = page + kPageStep;
    }
    return pages;
}

int walkPage(const PProj& project, int32_t page, const char* function, const char* source,
             const RecordVisitor& visit) {
    const QBHANDLE db = project.memoryDb;
    qbase::OwnedRecord record(qbfindrec(db, "PPG", &page, QB_EQUAL));
    if (!record) return pageNotFound(source, withParentheses(function).c_str(), page);
    // The successor is taken before each visit, so the visitor may rewrite
    // or delete the record.
    for (record.reset(qbnextrec(db, record.get())); record;) {
        char cls[QB_CLASSBUF] = {};
        int32_t id = 0;
        qbgetID(db, record.get(), cls, &id);
        if (pageOf(id) != page) break;
        qbase::OwnedRecord next(qbnextrec(db, record.get()));
        visit(record.get(), id, isPartClass(cls));
        record = std::move(next);
    }
    return 0;
}

int32_t nextPartHandle(const PProj& project, int32_t page) {
    if (!isPageHandle(page)) return 1;
    const QBHANDLE db = project.memoryDb;
    // An unsaved probe at the next page's handle: the record before it is
    // the last one on this page, or the page record itself.
    const int32_t probeId = page + kPageStep;
    const qbase::OwnedRecord probe(qbcreaterec(db, "PPG", &probeId));
    if (!probe) return 1;
    const qbase::OwnedRecord last(qbprevrec(db, probe.get()));
    int32_t id = 0;
    if (last) qbgetID(db, last.get(), nullptr, &id);
    return last && pageOf(id) == page ? id + 1 : 1;
}

} // namespace velkora::proj
