// Record navigation and record lists of a technical database.
#include "PLib/Report.h"
#include "PTech/TechDatabase.h"
#include "ServiceLib/Owned.h"
#include "velkora/PTech.h"

#include <utility>

namespace velkora::tech {
namespace {

constexpr const char* kRecListSource = "PTech/RecList";

TechDatabase* guard(int hTech, const char* operation) {
    return guardTech(hTech, operation, kRecListSource);
}

// The record after (or before) the one stored under exactly this class and
// key; null when that record does not exist.
char* neighbourOf(int hTech, const char* classId, const char* key, bool forward,
                  const char* operation) {
    TechDatabase* db = guard(hTech, operation);
    if (!db) return nullptr;
    const qbase::OwnedRecord found(qbfindrec(db->dbHandle, classId, key, QB_EQUAL));
    if (!found) return nullptr;
    return asHandle(forward ? qbnextrec(db->dbHandle, found.get())
                            : qbprevrec(db->dbHandle, found.get()));
}

// Hands `rec` to the caller's list; a list that cannot grow gets a report
// and the record goes back to the service.
bool appendRecord(QBRECLIST& list, qbase::OwnedRecord rec) {
    try {
        list.append(asHandle(rec.get()));
        rec.release();
        return true;
    } catch (const PvectorError&) {
        return VK_FAIL(false, kRecListSource, "PTech: Cannot allocate memory. %s",
                       "Tech_GetAllRecs()");
    }
}

} // namespace
} // namespace velkora::tech

using namespace velkora::tech;

char* Tech_FirstRec(int hTech) {
    TechDatabase* db = guard(hTech, "Tech_FirstRec");
    return db ? asHandle(qbfirstrec(db->dbHandle)) : nullptr;
}

char* Tech_NextRec(int hTech, char* rec) {
    TechDatabase* db = guard(hTech, "Tech_NextRec");
    return db ? asHandle(qbnextrec(db->dbHandle, asRecord(rec))) : nullptr;
}

char* Tech_PrevRec(int hTech, char* rec) {
    TechDatabase* db = guard(hTech, "Tech_PrevRec");
    return db ? asHandle(qbprevrec(db->dbHandle, asRecord(rec))) : nullptr;
}

char* Tech_ReleaseRec(char* rec) {
    qbreleaserec(asRecord(rec));
    return rec;
}

char* Tech_FirstMember(int hTech, const char* classId) {
    TechDatabase* db = guard(hTech, "Tech_FirstMember");
    return db && classId ? asHandle(qbfirstmember(db->dbHandle, classId)) : nullptr;
}

char* Tech_NextMember(int hTech, char* rec) {
    TechDatabase* db = guard(hTech, "Tech_NextMember");
    return db ? asHandle(qbnextmember(db->dbHandle, asRecord(rec))) : nullptr;
}

char* Tech_PrevMember(int hTech, char* rec) {
    TechDatabase* db = guard(hTech, "Tech_PrevMember");
    return db ? asHandle(qbprevmember(db->dbHandle, asRecord(rec))) : nullptr;
}

char* Tech_EqualRec(int hTech, const char* classId, const char* key) {
    TechDatabase* db = guard(hTech, "Tech_EqualRec");
    return db && key ? asHandle(qbfindrec(db->dbHandle, classId, key, QB_EQUAL)) : nullptr;
}

char* Tech_EqualOrNextRec(int hTech, const char* classId, const char* key) {
    TechDatabase* db = guard(hTech, "Tech_EqualOrNextRec");
    return db && key ? asHandle(qbfindrec(db->dbHandle, classId, key, QB_EQUALORNEXT)) : nullptr;
}

char* Tech_NextRec(int hTech, const char* classId, const char* key) {
    return key ? neighbourOf(hTech, classId, key, true, "Tech_NextRec") : nullptr;
}

char* Tech_PrevRec(int hTech, const char* classId, const char* key) {
    return key ? neighbourOf(hTech, classId, key, false, "Tech_PrevRec") : nullptr;
}

int Tech_GetAllRecs(int hTech, const char* classId, const char* pcode, QBRECLIST* list) {
    if (!guardTech(hTech, "Tech_GetAllRecs", kRecListSource, GuardWording::Tight, false)) return 0;
    if (!list)
        return VK_FAIL(0, kRecListSource, "PTech: Pointer to list could not be NULL. %s",
                       "Tech_GetAllRecs()");
    TechDatabase* db = guard(hTech, "Tech_GetAllRecs");
    if (!db) return 0;

    const QBHANDLE h = db->dbHandle;
    char key[kKeyBufferSize];
    for (velkora::qbase::OwnedRecord rec(classId ? qbfirstmember(h, classId) : qbfirstrec(h));
         rec;) {
        const bool wanted = !pcode || (readClassAndKey(*db, asHandle(rec.get()), nullptr, key) &&
                                       matchPcode(db->syntax, pcode, key));
        velkora::qbase::OwnedRecord next(classId ? qbnextmember(h, rec.get())
                                                 : qbnextrec(h, rec.get()));
        if (wanted && !appendRecord(*list, std::move(rec))) return 0;
        rec = std::move(next);
    }
    return list->count();
}

int Tech_GetAllRecs(int hTech, const char* classId, QBRECLIST* list) {
    return Tech_GetAllRecs(hTech, classId, nullptr, list);
}
