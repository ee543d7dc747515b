#pragma once
// The object behind each open technical database and the guard that every
// exported operation passes first. Internal to PTech.
#include "PTech/AttributeIndex.h"
#include "PTech/IndexSearch.h"
#include "PTech/PcodeSyntax.h"
#include "ServiceLib/Dictionary.h"
#include "ServiceLib/QBase.h"

#include <cstdint>
#include <memory>
#include <string>

namespace velkora::tech {

constexpr uint32_t kTechTag = 0x54454348; // 'TECH'
constexpr size_t kKeyBufferSize = 1024;

struct TechDatabase {
    uint32_t tag = kTechTag;
    int handle = -1;
    short dbHandle = -1; // record database, -1 while none is open
    int blockCount = 0;  // outstanding Tech_GetDbHandle calls
    std::string defPath; // as found by the path search
    std::string dataPath;
    short objIdScope = 0; // 1: object IDs are unique only within a class
    short objIdLength = 0;
    std::shared_ptr<const qbase::Dictionary> dictionary; // element sizes of attributes
    PcodeSyntax syntax;
    AttributeIndex index; // empty when no index is in use
    IndexSearch indexSearch;
};

// The live database named by `hTech`, or null.
TechDatabase* Tech_GetObject(int hTech);

// How the unknown-handle report is worded: most operations write no blank
// after the full stop, closing and the matching operations write one.
enum class GuardWording { Tight, Spaced };

// Maps the handle and refuses a lent database, reporting as the operation
// `operation` (its name, "()" is added) of module `source`. Null on refusal.
TechDatabase* guardTech(int hTech, const char* operation, const char* source,
                        GuardWording wording = GuardWording::Tight, bool checkBlocked = true);

// Class and key of a record: the class into `classId` (4 bytes, may be null),
// the key as a string into `key` (kKeyBufferSize bytes). False when the
// service cannot tell.
bool readClassAndKey(const TechDatabase& db, char* rec, char* classId, char* key);

// Record handles travel as char* through the exported interface.
inline QBREC asRecord(char* rec) {
    return reinterpret_cast<QBREC>(rec);
}
inline char* asHandle(QBREC rec) {
    return reinterpret_cast<char*>(rec);
}

} // namespace velkora::tech
