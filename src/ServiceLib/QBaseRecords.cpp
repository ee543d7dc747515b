// Records: navigation, look-up, creation, saving, deletion, keys and
// attachment blocks.
#include "PLib/Report.h"
#include "ServiceLib/Engine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

using namespace velkora;
using namespace velkora::qbase;

namespace {

// One step of a walk; moves the cursor to the record it returns.
QBREC walk(QBHANDLE h, const char* function, const Seek& seek) {
    Database* db = findDatabase(h, function);
    if (!db) return nullptr;
    StoredRecord found;
    if (track(*db, db->store->seek(seek, found)) != 0) return nullptr;
    db->cursor = found.key;
    return newRecord(*db, std::move(found));
}

// Where a step from `rec` (or from the cursor, for null) starts; false for a
// record that is not live.
bool origin(QBHANDLE h, QBREC rec, const char* function, std::optional<RecordKey>& from) {
    if (rec) {
        const QbRecord* record = findRecord(rec, function);
        if (!record) return false;
        from = record->key;
        return true;
    }
    Database* db = findDatabase(h, function);
    if (!db) return false;
    from = db->cursor;
    return true;
}

QBREC step(QBHANDLE h, QBREC rec, bool forward, bool member, const char* function) {
    std::optional<RecordKey> from;
    if (!origin(h, rec, function, from)) return nullptr;
    if (member && !from) return nullptr; // no class to keep to
    Seek seek;
    seek.forward = forward;
    seek.from = from ? &*from : nullptr;
    seek.cls = member ? &from->cls : nullptr;
    return walk(h, function, seek);
}

// A caller's class and ID in stored form; false (and reported) when the ID
// is null.
bool callerKey(const Database& db, const char* cls, const void* id, const char* function,
               std::string& outClass, std::optional<std::string>& outId) {
    if (!id) {
        badArgument(function, "ID is null");
        return false;
    }
    outClass = normaliseClass(*db.dictionary, cls);
    outId = encodeId(*db.dictionary, id);
    return true;
}

// Whether a record of another database can be stored here.
bool sameLayout(const Dictionary& a, const Dictionary& b) {
    return &a == &b || (a.name() == b.name() && a.idType() == b.idType() &&
                        a.idLength() == b.idLength() && a.classLength() == b.classLength());
}

int save(QBHANDLE h, QBREC rec, const Bytes* attachment, const char* function) {
    int code = 0;
    Database* db = findWritableDatabase(h, function, code);
    if (!db) return code;
    QbRecord* record = findRecord(rec, function);
    if (!record) return QB_E_HANDLE;
    if (!sameLayout(*record->dictionary, *db->dictionary))
        return track(*db,
                     VK_FAIL(QB_E_ARGUMENT, kEngineSource,
                             "QBase: %s() record of dictionary \"%s\" cannot be stored in \"%s\"",
                             function, record->dictionary->name().c_str(),
                             db->dictionary->name().c_str()));
    const bool uniqueId = db->dictionary->scope() == 0;
    if (const int rc =
            track(*db, db->store->put(record->key, record->attributes, attachment, uniqueId));
        rc != 0)
        return rc;
    if (attachment) record->attachment = *attachment;
    return 0;
}

} // namespace

QBREC qbfirstrec(QBHANDLE db) {
    return walk(db, "qbfirstrec", Seek{});
}
QBREC qbnextrec(QBHANDLE db, QBREC rec) {
    return step(db, rec, true, false, "qbnextrec");
}
QBREC qbprevrec(QBHANDLE db, QBREC rec) {
    return step(db, rec, false, false, "qbprevrec");
}

QBREC qbfirstmember(QBHANDLE h, const char* cls) {
    Database* db = findDatabase(h, "qbfirstmember");
    if (!db) return nullptr;
    const std::string wanted = normaliseClass(*db->dictionary, cls);
    if (wanted.empty()) {
        badArgument("qbfirstmember", "no class given");
        return nullptr;
    }
    Seek seek;
    seek.cls = &wanted;
    return walk(h, "qbfirstmember", seek);
}

QBREC qbnextmember(QBHANDLE db, QBREC rec) {
    return step(db, rec, true, true, "qbnextmember");
}
QBREC qbprevmember(QBHANDLE db, QBREC rec) {
    return step(db, rec, false, true, "qbprevmember");
}

QBREC qbfindrec(QBHANDLE h, const char* cls, const void* id, int mode) {
    Database* db = findDatabase(h, "qbfindrec");
    if (!db) return nullptr;
    if (mode != QB_EQUAL && mode != QB_EQUALORNEXT) {
        badArgument("qbfindrec", "unknown mode");
        return nullptr;
    }
    std::string wanted;
    std::optional<std::string> key;
    if (!callerKey(*db, cls, id, "qbfindrec", wanted, key) || !key) return nullptr;
    StoredRecord found;
    if (mode == QB_EQUAL) {
        if (lookUp(*db, {*key, wanted}, found) != 0) return nullptr;
    } else {
        const RecordKey from{*key, wanted};
        Seek seek;
        seek.from = &from;
        seek.inclusive = true;
        if (track(*db, db->store->seek(seek, found)) != 0) return nullptr;
    }
    db->cursor = found.key;
    return newRecord(*db, std::move(found));
}

QBREC qbcreaterec(QBHANDLE h, const char* cls, const void* id) {
    Database* db = findDatabase(h, "qbcreaterec");
    if (!db) return nullptr;
    std::string wanted;
    std::optional<std::string> key;
    if (!callerKey(*db, cls, id, "qbcreaterec", wanted, key)) return nullptr;
    if (wanted.empty()) {
        VK_REPORT(Severity::Error, kEngineSource, "QBase: qbcreaterec() no class given");
        return nullptr;
    }
    if (!key) {
        badArgument("qbcreaterec", "ID longer than the dictionary allows");
        return nullptr;
    }
    return newRecord(*db, StoredRecord{{*key, wanted}, {}, {}});
}

int qbsaverec(QBHANDLE db, QBREC rec) {
    return save(db, rec, nullptr, "qbsaverec");
}

int qbsaverecwithahm(QBHANDLE db, QBREC rec, const void* block, int32_t length) {
    if (!block || length < 1) return badArgument("qbsaverecwithahm", "no attachment block");
    const Bytes attachment = Bytes::copy(block, static_cast<size_t>(length));
    return save(db, rec, &attachment, "qbsaverecwithahm");
}

int qbcopyrecords(QBHANDLE from, QBHANDLE to) {
    int code = 0;
    Database* source = findDatabase(from, "qbcopyrecords");
    Database* target = findWritableDatabase(to, "qbcopyrecords", code);
    if (!source) return QB_E_HANDLE;
    if (!target) return code;
    if (!sameLayout(*source->dictionary, *target->dictionary))
        return track(*target, VK_FAIL(QB_E_ARGUMENT, kEngineSource,
                                      "QBase: qbcopyrecords() records of dictionary \"%s\" cannot "
                                      "be stored in \"%s\"",
                                      source->dictionary->name().c_str(),
                                      target->dictionary->name().c_str()));
    // Where IDs are unique, a second record under one ID would silently
    // replace the first: such a source (only a damaged file has one) is
    // refused. Keys come in ID order, so the two are neighbours.
    const bool uniqueId = target->dictionary->scope() == 0;
    int passedOver = 0;
    std::optional<std::string> previousId;
    std::optional<std::string> duplicateId;
    track(*source, source->store->walk([&](const RecordKey& key, const Bytes& attributes,
                                           const Bytes& attachment) {
        if (duplicateId) return;
        if (uniqueId && previousId == key.id) {
            duplicateId = key.id;
            return;
        }
        previousId = key.id;
        if (track(*target,
                  target->store->put(key, attributes, attachment.empty() ? nullptr : &attachment,
                                     uniqueId)) != 0)
            ++passedOver;
        source->cursor = key;
    }));
    target->store->settle();
    if (duplicateId)
        return track(*source,
                     VK_FAIL(QB_E_FORMAT, kEngineSource,
                             "QBase: qbcopyrecords() two records under one ID in a database of "
                             "\"%s\" : ID = %s",
                             source->dictionary->name().c_str(),
                             idText(*source->dictionary, *duplicateId).c_str()));
    return passedOver;
}

int qbdeleterec(QBHANDLE h, const char* cls, const void* id) {
    int code = 0;
    Database* db = findWritableDatabase(h, "qbdeleterec", code);
    if (!db) return code;
    std::string wanted;
    std::optional<std::string> key;
    if (!callerKey(*db, cls, id, "qbdeleterec", wanted, key)) return QB_E_ARGUMENT;
    if (!key) return QB_E_NOTFOUND;
    StoredRecord found;
    if (const int rc = lookUp(*db, {*key, wanted}, found); rc != 0) return rc;
    return track(*db, db->store->erase(found.key));
}

void qbreleaserec(QBREC rec) {
    if (rec && !dropRecord(rec))
        VK_REPORT(Severity::Error, kEngineSource, "QBase: qbreleaserec() not a live record (%p)",
                  static_cast<const void*>(rec));
}

int qbgetID(QBHANDLE h, QBREC rec, char* cls, void* id) {
    if (!findDatabase(h, "qbgetID")) return QB_E_HANDLE;
    const QbRecord* record = findRecord(rec, "qbgetID");
    if (!record) return QB_E_HANDLE;
    if (cls) {
        std::memcpy(cls, record->key.cls.data(), record->key.cls.size());
        cls[record->key.cls.size()] = '\0';
    }
    if (id) {
        writeRawId(*record->dictionary, record->key.id, id);
        if (record->dictionary->textIds()) static_cast<char*>(id)[record->key.id.size()] = '\0';
    }
    return 0;
}

int qbsetID(QBHANDLE h, QBREC rec, const char* cls, const void* id) {
    Database* db = findDatabase(h, "qbsetID");
    if (!db) return QB_E_HANDLE;
    QbRecord* record = findRecord(rec, "qbsetID");
    if (!record) return QB_E_HANDLE;
    const std::string newClass = normaliseClass(*record->dictionary, cls);
    if (cls && newClass.empty())
        return VK_FAIL(QB_E_CLASS, kEngineSource, "QBase: qbsetID() empty class");
    std::optional<std::string> newId;
    if (id && !(newId = encodeId(*record->dictionary, id)))
        return badArgument("qbsetID", "ID longer than the dictionary allows");
    if (cls) record->key.cls = newClass;
    if (newId) record->key.id = *newId;
    return 0;
}

char* qbobjIDtosz(QBHANDLE h, const void* id, char* text) {
    Database* db = findDatabase(h, "qbobjIDtosz");
    if (!db) return nullptr;
    if (!id || !text) {
        badArgument("qbobjIDtosz", "null buffer");
        return nullptr;
    }
    const Dictionary& d = *db->dictionary;
    if (!d.textIds()) {
        int32_t value = 0;
        std::memcpy(&value, id, sizeof value);
        std::snprintf(text, 12, "%d", static_cast<int>(value));
        return text;
    }
    const char* raw = static_cast<const char*>(id);
    size_t length = strnlen(raw, static_cast<size_t>(d.idLength()));
    while (length > 0 && raw[length - 1] == ' ')
        --length;
    std::memmove(text, raw, length);
    text[length] = '\0';
    return text;
}

void* qbgetahm(QBHANDLE h, QBREC rec, int32_t* length) {
    if (length) *length = 0;
    if (!findDatabase(h, "qbgetahm")) return nullptr;
    const QbRecord* record = findRecord(rec, "qbgetahm");
    if (!record || record->attachment.empty()) return nullptr;
    void* block = std::malloc(record->attachment.size());
    if (!block) return nullptr;
    std::memcpy(block, record->attachment.data(), record->attachment.size());
    if (length) *length = static_cast<int32_t>(record->attachment.size());
    return block;
}

void qbreleaseahm(void* block) {
    std::free(block);
}

int qbdeleteahm(QBHANDLE h, QBREC rec) {
    int code = 0;
    Database* db = findWritableDatabase(h, "qbdeleteahm", code);
    if (!db) return code;
    QbRecord* record = findRecord(rec, "qbdeleteahm");
    if (!record) return QB_E_HANDLE;
    StoredRecord stored;
    if (const int rc = track(*db, db->store->get(record->key.view(), stored)); rc != 0) return rc;
    const Bytes none;
    if (const int rc = track(*db, db->store->put(record->key, stored.attributes, &none, false));
        rc != 0)
        return rc;
    record->attachment = none;
    return 0;
}
