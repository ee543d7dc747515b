// The wild-card and field-separator sets of a technical database, and
// product-code matching with them.
#include "PLib/Report.h"
#include "PTech/TechDatabase.h"
#include "velkora/PTech.h"

#include <cstring>

namespace velkora::tech {
namespace {

constexpr const char* kMatchPCodeSource = "PTech/MatchPCode";
constexpr int kMaxSet = static_cast<int>(PcodeSyntax::kMaxSetLength);

// Applies the guard; on refusal returns null with `refused` set to the
// result: -1000 for an unknown handle, 0 for a lent database.
TechDatabase* enter(int hTech, const char* operation, int& refused) {
    refused = Tech_GetObject(hTech) ? 0 : TECH_E_NOTFOUND;
    return guardTech(hTech, operation, kMatchPCodeSource, GuardWording::Spaced);
}

int copySet(const char* set, char* buf, int bufSize, int code, const char* text) {
    const size_t length = std::strlen(set);
    if (!buf || bufSize < 0 || length + 1 > static_cast<size_t>(bufSize))
        return VK_FAIL(code, kMatchPCodeSource, text, kMaxSet);
    std::memcpy(buf, set, length + 1);
    return 0;
}

constexpr const char* kTooManySeparators = "PTech: Too many separators. Maximum separators = %i.";
constexpr const char* kTooManyWildCards = "PTech: Too many wildcards. Maximum wildcards = %i.";

} // namespace
} // namespace velkora::tech

using namespace velkora::tech;

int Tech_SetFieldSeparators(int hTech, const char* seps) {
    int refused = 0;
    TechDatabase* db = enter(hTech, "Tech_SetFieldSeparators", refused);
    if (!db) return refused;
    if (!db->syntax.setSeparators(seps))
        return VK_FAIL(TECH_E_SEPARATORS, kMatchPCodeSource, kTooManySeparators, kMaxSet);
    return 0;
}

int Tech_GetFieldSeparators(int hTech, char* buf, int bufSize) {
    int refused = 0;
    TechDatabase* db = enter(hTech, "Tech_GetFieldSeparators", refused);
    if (!db) return refused;
    return copySet(db->syntax.separators(), buf, bufSize, TECH_E_SEPARATORS, kTooManySeparators);
}

int Tech_SetWildCards(int hTech, const char* wildCards) {
    int refused = 0;
    TechDatabase* db = enter(hTech, "Tech_SetWildCards", refused);
    if (!db) return refused;
    if (!db->syntax.setWildCards(wildCards))
        return VK_FAIL(TECH_E_WILDCARDS, kMatchPCodeSource, kTooManyWildCards, kMaxSet);
    return 0;
}

int Tech_GetWildCards(int hTech, char* buf, int bufSize) {
    int refused = 0;
    TechDatabase* db = enter(hTech, "Tech_GetWildCards", refused);
    if (!db) return refused;
    return copySet(db->syntax.wildCards(), buf, bufSize, TECH_E_WILDCARDS, kTooManyWildCards);
}

int Tech_MatchPcode(int hTech, const char* pcode, const char* pattern, int /*reserved*/) {
    int refused = 0;
    TechDatabase* db = enter(hTech, "Tech_MatchPcode", refused);
    if (!db) return refused;
    return matchPcode(db->syntax, pcode, pattern) ? 1 : 0;
}
