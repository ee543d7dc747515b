// Class and key of a record of a technical database.
#include "PLib/Report.h"
#include "PTech/TechDatabase.h"
#include "velkora/PTech.h"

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
