// Attribute look-up in a technical database: raw values, typed values with a
// caller's default, and existence tests, by class and key (resolving product
// codes through the attribute index) or by record.
#include "PLib/Report.h"
#include "PTech/TechDatabase.h"
#include "ServiceLib/AttributeKind.h"
#include "velkora/PTech.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace velkora::tech {
namespace {

constexpr const char* kAttributesSource = "PTech/Attributes";

bool validAttributeNumber(int attId) {
    return attId >= 0 && attId <= std::numeric_limits<int16_t>::max();
}

// Length in bytes of `count` elements of the attribute.
int byteLength(const TechDatabase& db, int attId, int count) {
    const auto elementSpec = db.dictionary->element(attId);
    return count * (elementSpec.size ? elementSpec.size : 1);
}

// Whether a copy of `count` elements into `bufSize` bytes may have been cut:
// the buffer had no room for one more element (and a text's terminator).
bool mayBeCut(const TechDatabase& db, int attId, int16_t count, int bufSize) {
    const bool text = db.dictionary->element(attId).type == qbase::ElementType::Text;
    return byteLength(db, attId, count + 1) + (text ? 1 : 0) > bufSize;
}

void clearOutputs(int* pLen, void* buf, int bufSize) {
    if (pLen) *pLen = 0;
    if (buf && bufSize >= 1) std::memset(buf, 0, static_cast<size_t>(bufSize));
}

void* getByKey(TechDatabase& db, const char* classId, const char* key, int attId, int* pLen,
               void* buf, int bufSize) {
    clearOutputs(pLen, buf, bufSize);
    if (!key) return nullptr;
    const char* cls = classId ? classId : "";
    const char* resolved = key;
    if (!db.index.empty()) {
        const char* pattern = nullptr;
        if (const IndexReference* ref =
                db.indexSearch.find(db.index, db.syntax, attId, cls, key, &pattern)) {
            cls = ref->classId.data();
            resolved = pattern;
        }
    }
    if (db.objIdScope == 1 && db.index.empty() && !*cls) {
        VK_FAIL(0, kAttributesSource,
                "PTech: Class can't be NULL, when objIDscope is Class. If you use Tech_Get*Att() "
                "without indexing this attribute, you should provide class. %s",
                "GetAtt()");
        return nullptr;
    }
    // Pad with blanks to the object-ID length; a key longer than any key can
    // be names no record.
    const size_t length = std::strlen(resolved);
    if (length >= kKeyBufferSize || !validAttributeNumber(attId)) return nullptr;
    const size_t idLength =
        std::clamp<size_t>(std::max<short>(db.objIdLength, 0), 0, kKeyBufferSize - 1);
    const size_t padded = std::max(length, idLength);
    char paddedKey[kKeyBufferSize];
    std::memcpy(paddedKey, resolved, length);
    std::memset(paddedKey + length, ' ', padded - length);
    paddedKey[padded] = '\0';
    int16_t count = 0;
    void* value = qbfindatt(db.dbHandle, cls, paddedKey, attId, &count, buf, bufSize);
    // *pLen is the value's whole length, also when the buffer took less.
    if (pLen && value && buf && mayBeCut(db, attId, count, bufSize))
        qbreleaseatt(qbfindatt(db.dbHandle, cls, paddedKey, attId, &count, nullptr, 0));
    if (pLen && value) *pLen = byteLength(db, attId, count);
    return value;
}

void* getByRecord(TechDatabase& db, int attId, char* rec, int* pLen, void* buf, int bufSize) {
    clearOutputs(pLen, buf, bufSize);
    if (!rec || !validAttributeNumber(attId)) return nullptr;
    int16_t count = 0;
    void* value = qbcopyatt(db.dbHandle, asRecord(rec), attId, &count, buf, bufSize);
    if (pLen && value && buf && mayBeCut(db, attId, count, bufSize))
        qbreleaseatt(qbcopyatt(db.dbHandle, asRecord(rec), attId, &count, nullptr, 0));
    if (pLen && value) *pLen = byteLength(db, attId, count);
    return value;
}

// Where a typed getter reads from: a class and key, or a record.
struct Source {
    const char* classId = nullptr;
    const char* key = nullptr;
    char* rec = nullptr;
    bool byRecord = false;

    static Source record(char* rec) { return {nullptr, nullptr, rec, true}; }

    void* get(TechDatabase& db, int attId, int* pLen, void* buf, int bufSize) const {
        return byRecord ? getByRecord(db, attId, rec, pLen, buf, bufSize)
                        : getByKey(db, classId, key, attId, pLen, buf, bufSize);
    }
};

using qbase::ElementType;

// The element type the catalogue's dictionary gives the attribute.
ElementType typeOf(const TechDatabase& db, int attId) {
    return qbase::attributeElement(db.dbHandle, attId).type;
}

void warnIllegal(const char* operation, int attId) {
    VK_WARN(0, kAttributesSource, "PTech: Illegal attribute ID. %s() : attid=%i", operation, attId);
}

int getInt(int hTech, const Source& from, int attId, int def) {
    TechDatabase* db = guardTech(hTech, "Tech_GetIntAtt", kAttributesSource);
    if (!db) return 0;
    const ElementType type = typeOf(*db, attId);
    if (type != ElementType::Int8 && type != ElementType::Int16 && type != ElementType::Int32) {
        warnIllegal("Tech_GetIntAtt", attId);
        return def;
    }
    const int width = type == ElementType::Int8 ? 1 : type == ElementType::Int16 ? 2 : 4;
    unsigned char bytes[4] = {};
    if (!from.get(*db, attId, nullptr, bytes, width)) return def;
    if (type == ElementType::Int8) return static_cast<int8_t>(bytes[0]);
    if (type == ElementType::Int16) {
        int16_t value;
        std::memcpy(&value, bytes, sizeof value);
        return value;
    }
    int32_t value;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

double getFloat(int hTech, const Source& from, int attId, double def) {
    TechDatabase* db = guardTech(hTech, "Tech_GetFloatAtt", kAttributesSource);
    if (!db) return 0.0;
    const ElementType type = typeOf(*db, attId);
    if (type != ElementType::Float && type != ElementType::Double) {
        warnIllegal("Tech_GetFloatAtt", attId);
        return def;
    }
    if (type == ElementType::Float) {
        float value = 0;
        return from.get(*db, attId, nullptr, &value, sizeof value) ? value : def;
    }
    double value = 0;
    return from.get(*db, attId, nullptr, &value, sizeof value) ? value : def;
}

// A ring of string results: each is copied after the previous one, and the
// ring starts over when less than a look-up's worth of room is left. Every
// copy is bounded by the ring and terminated.
class StringRing {
public:
    static constexpr int kSize = 10240;
    static constexpr int kMinRoom = 1024;

    void makeRoom() {
        if (kSize - cursor_ < kMinRoom) cursor_ = 0;
    }

    char* get(TechDatabase& db, const Source& from, int attId) {
        int length = 0;
        char* value = fetch(db, from, attId, length);
        if (value && length + 1 >= kSize - cursor_ && cursor_ > 0) {
            cursor_ = 0; // cut short by the end of the ring: take it from the start
            value = fetch(db, from, attId, length);
        }
        if (!value) return nullptr;
        cursor_ = std::min(kSize, cursor_ + length + 1);
        return value;
    }

private:
    char* fetch(TechDatabase& db, const Source& from, int attId, int& length) {
        return static_cast<char*>(from.get(db, attId, &length, buffer_ + cursor_, kSize - cursor_));
    }

    char buffer_[kSize] = {};
    int cursor_ = 0;
};

char* getString(int hTech, StringRing& ring, const Source& from, int attId, char* def) {
    TechDatabase* db = guardTech(hTech, "Tech_GetStringAtt", kAttributesSource);
    if (!db) return nullptr;
    ring.makeRoom();
    // Texts, and blocks of bytes as they are.
    const ElementType type = typeOf(*db, attId);
    if (type != ElementType::Text && type != ElementType::Block) {
        warnIllegal("Tech_GetStringAtt", attId);
        return def;
    }
    char* value = ring.get(*db, from, attId);
    return value ? value : def;
}

StringRing& keyRing() {
    static StringRing ring;
    return ring;
}

StringRing& recordRing() {
    static StringRing ring;
    return ring;
}

} // namespace
} // namespace velkora::tech

using namespace velkora::tech;

void* Tech_GetAtt(int hTech, const char* classId, const char* key, int attId, int* pLen, void* buf,
                  int bufSize) {
    TechDatabase* db = guardTech(hTech, "Tech_GetAtt", kAttributesSource);
    return db ? getByKey(*db, classId, key, attId, pLen, buf, bufSize) : nullptr;
}

void* Tech_GetAtt(int hTech, const char* key, int attId, int* pLen, void* buf, int bufSize) {
    return Tech_GetAtt(hTech, nullptr, key, attId, pLen, buf, bufSize);
}

void* Tech_GetAtt(int hTech, int attId, char* rec, int* pLen, void* buf, int bufSize) {
    TechDatabase* db = guardTech(hTech, "Tech_GetAtt", kAttributesSource);
    return db ? getByRecord(*db, attId, rec, pLen, buf, bufSize) : nullptr;
}

void* Tech_ReleaseAtt(void* value) {
    qbreleaseatt(value);
    return nullptr;
}

int Tech_ExistAtt(int hTech, const char* classId, const char* key, int attId) {
    TechDatabase* db = guardTech(hTech, "Tech_ExistAtt", kAttributesSource);
    if (!db) return 0;
    void* value = getByKey(*db, classId, key, attId, nullptr, nullptr, 0);
    Tech_ReleaseAtt(value);
    return value ? 1 : 0;
}

int Tech_ExistAtt(int hTech, char* rec, int attId) {
    TechDatabase* db = guardTech(hTech, "Tech_ExistAtt", kAttributesSource);
    if (!db) return 0;
    void* value = getByRecord(*db, attId, rec, nullptr, nullptr, 0);
    Tech_ReleaseAtt(value);
    return value ? 1 : 0;
}

int Tech_GetIntAtt(int hTech, const char* classId, const char* key, int attId, int def) {
    return getInt(hTech, {classId, key, nullptr, false}, attId, def);
}

int Tech_GetIntAtt(int hTech, const char* key, int attId, int def) {
    return getInt(hTech, {nullptr, key, nullptr, false}, attId, def);
}

int Tech_GetIntAtt(int hTech, int attId, char* rec, int def) {
    return getInt(hTech, Source::record(rec), attId, def);
}

double Tech_GetFloatAtt(int hTech, const char* classId, const char* key, int attId, double def) {
    return getFloat(hTech, {classId, key, nullptr, false}, attId, def);
}

double Tech_GetFloatAtt(int hTech, const char* key, int attId, double def) {
    return getFloat(hTech, {nullptr, key, nullptr, false}, attId, def);
}

double Tech_GetFloatAtt(int hTech, int attId, char* rec, double def) {
    return getFloat(hTech, Source::record(rec), attId, def);
}

char* Tech_GetStringAtt(int hTech, const char* classId, const char* key, int attId, char* def) {
    return getString(hTech, keyRing(), {classId, key, nullptr, false}, attId, def);
}

char* Tech_GetStringAtt(int hTech, const char* key, int attId, char* def) {
    return getString(hTech, keyRing(), {nullptr, key, nullptr, false}, attId, def);
}

char* Tech_GetStringAtt(int hTech, int attId, char* rec, char* def) {
    return getString(hTech, recordRing(), Source::record(rec), attId, def);
}
