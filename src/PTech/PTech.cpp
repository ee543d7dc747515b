// Class, key and attribute IDs of a record of a technical database, and the
// fault a database met.
#include "velkora/PTech.h"
#include "PLib/Report.h"
#include "PTech/TechDatabase.h"
#include "ServiceLib/Owned.h"

#include <cstring>

using namespace velkora::tech;

int Tech_GetClassID(int hTech, char* rec, char* classId, char* key, int keySize) {
    TechDatabase* db = guardTech(hTech, "Tech_GetClassID", "PTech/TechMisc");
    if (!db) return 0;
    char text[kKeyBufferSize];
    if (!rec || !readClassAndKey(*db, rec, classId, text))
        return VK_FAIL(QB_E_ARGUMENT, "PTech/TechMisc",
                       "PTech: Can't read class and key of the record. %s", "Tech_GetClassID()");
    if (key && keySize > 0) {
        const size_t length = std::strlen(text);
        if (length >= static_cast<size_t>(keySize))
            return VK_FAIL(TECH_E_KEYSIZE, "PTech/TechMisc",
                           "PTech: Class ID doesn't fit into given buffer. lenght = %i, given "
                           "lenght = %i.",
                           static_cast<int>(length), keySize);
        std::memcpy(key, text, length + 1);
    }
    return 0;
}

int Tech_GetAttIDList(int hTech, char* rec, int* ids, int maxIds) {
    TechDatabase* db = guardTech(hTech, "Tech_GetAttIDList", "PTech/TechMisc");
    if (!db) return TECH_E_NOTFOUND;
    if (!rec || (maxIds > 0 && !ids))
        return VK_FAIL(QB_E_ARGUMENT, "PTech/TechMisc", "PTech: No record or no list given. %s",
                       "Tech_GetAttIDList()");
    const QBREC record = asRecord(rec);
    int count = 0;
    int16_t attId = 0;
    int16_t elements = 0;
    for (velkora::qbase::OwnedAttribute<> value(
             qbcopyfirstatt(db->dbHandle, record, &attId, &elements, nullptr, 0));
         value; value.reset(qbcopynextatt(db->dbHandle, record, &attId, &elements, nullptr, 0)))
        if (count++ < maxIds) ids[count - 1] = attId;
    return count;
}

int Tech_GetDbError(int hTech) {
    TechDatabase* db =
        guardTech(hTech, "Tech_GetDbError", "PTech/TechMisc", GuardWording::Tight, false);
    return db ? qberror(db->dbHandle) : TECH_E_NOTFOUND;
}
