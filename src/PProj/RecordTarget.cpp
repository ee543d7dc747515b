#include "PProj/RecordTarget.h"

#include "PProj/Project.h"
#include "PProj/ProjectReports.h"

namespace velkora::proj {

int resolvePart(const PProj& project, int& hPart, const char* function, const char* source) {
    if (hPart == -1) {
        if (project.currentPage < 0)
            return noCurrentPage(source, withParentheses(function).c_str());
        hPart = project.currentPage;
    }
    if (hPart < 0) return wrongPart(source, function, hPart);
    return 0;
}

bool recordExists(QBHANDLE db, const char* cls, int32_t id) {
    return qbase::OwnedRecord(qbfindrec(db, cls, &id, QB_EQUAL)) != nullptr;
}

int saveWithAttachment(QBHANDLE db, QBREC record, const void* block, int32_t length) {
    return length >= 1 ? qbsaverecwithahm(db, record, block, length) : qbsaverec(db, record);
}

int storeNewRecord(QBHANDLE db, const char* cls, int32_t id, const char* source,
                   const char* function) {
    const qbase::OwnedRecord record(qbcreaterec(db, cls, &id));
    if (!record) return cannotCreateRecord(source, function);
    if (qbsaverec(db, record.get()) != 0) return cannotSaveRecord(source, function);
    return 0;
}

qbase::OwnedRecord findRecord(const PProj& project, int32_t hPart) {
    return qbase::OwnedRecord(qbfindrec(project.memoryDb, nullptr, &hPart, QB_EQUAL));
}

} // namespace velkora::proj
