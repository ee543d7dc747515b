// Attributes of records: copying them out, setting and removing them on a
// record copy or on a stored record.
#include "PLib/Report.h"
#include "Platform/CodePage.h"
#include "ServiceLib/AttributeBlock.h"
#include "ServiceLib/AttributeKind.h"
#include "ServiceLib/Engine.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cwchar>

using namespace velkora;
using namespace velkora::qbase;

namespace {

// Copies a found attribute out as the header describes: into the buffer
// (whole elements, texts terminated) or into a new copy.
void* copyOut(const ElementSpec& elementSpec, const AttributeView& view, int16_t* count,
              void* buffer, int size) {
    const bool text = elementSpec.type == ElementType::Text;
    if (buffer) {
        size_t elements = 0;
        if (text && size >= 1) {
            elements = std::min<size_t>(view.count, static_cast<size_t>(size) - 1);
            static_cast<char*>(buffer)[elements] = '\0';
        } else if (!text && size > 0) {
            elements = std::min<size_t>(view.count, static_cast<size_t>(size) / elementSpec.size);
        }
        if (elements) std::memcpy(buffer, view.data, elements * elementSpec.size);
        if (count) *count = static_cast<int16_t>(elements);
        return buffer;
    }
    auto* copy = static_cast<char*>(std::malloc(view.bytes + 1));
    if (!copy) return nullptr;
    if (view.bytes) std::memcpy(copy, view.data, view.bytes);
    copy[view.bytes] = '\0';
    if (count) *count = view.count;
    return copy;
}

void* copyAttribute(const Dictionary& dictionary, const Bytes& attributes, int attribute,
                    int16_t* count, void* buffer, int size) {
    const ElementSpec elementSpec = dictionary.element(attribute);
    AttributeView view;
    if (elementSpec.size == 0 || !findAttribute(attributes, attribute, view)) return nullptr;
    return copyOut(elementSpec, view, count, buffer, size);
}

// The attribute's element size, or a reported failure code.
int checkedElementSize(const Dictionary& dictionary, int attribute, const void* data, int count,
                       const char* function) {
    if (!data) return badArgument(function, "attribute data is null");
    if (count < 1 || count > 32767) return badArgument(function, "element count out of range");
    const ElementSpec elementSpec = dictionary.element(attribute);
    if (elementSpec.size == 0)
        return VK_FAIL(QB_E_ATTRIBUTE, kEngineSource,
                       "QBase: %s() attribute %d is not in dictionary \"%s\"", function, attribute,
                       dictionary.name().c_str());
    return elementSpec.size;
}

// A caller's class and ID as a key in stored form, the ID encoded into
// `buffer`: 0, a reported QB_E_ARGUMENT for a null ID, or QB_E_NOTFOUND for
// an ID too long to name any record.
int callerKey(const Database& db, const char* cls, const void* id, IdBuffer& buffer, KeyView& out,
              const char* function) {
    if (!id) return badArgument(function, "ID is null");
    const auto encoded = encodeId(*db.dictionary, id, buffer);
    if (!encoded) return QB_E_NOTFOUND;
    out = {*encoded, classView(*db.dictionary, cls)};
    return 0;
}

// The stored record under (class, ID) of a caller, for attribute functions.
int storedRecord(Database& db, const char* cls, const void* id, StoredRecord& out,
                 const char* function) {
    IdBuffer buffer;
    KeyView key;
    if (const int rc = callerKey(db, cls, id, buffer, key, function); rc != 0) return rc;
    return lookUp(db, key, out);
}

void* nextOf(QBHANDLE h, QBREC rec, int16_t* attribute, int16_t* count, void* buffer, int size,
             bool first, const char* function) {
    if (count) *count = 0;
    if (!findDatabase(h, function)) return nullptr;
    QbRecord* record = findRecord(rec, function);
    if (!record) return nullptr;
    if (first) record->attributeCursor = -1;
    AttributeView view;
    if (!nextAttribute(record->attributes, record->attributeCursor, view)) return nullptr;
    record->attributeCursor = view.number;
    if (attribute) *attribute = view.number;
    return copyOut(record->dictionary->element(view.number), view, count, buffer, size);
}

} // namespace

void* qbfindatt(QBHANDLE h, const char* cls, const void* id, int attribute, int16_t* count,
                void* buffer, int size) {
    if (count) *count = 0;
    Database* db = findDatabase(h, "qbfindatt");
    if (!db) return nullptr;
    // The attribute block alone: a look-up copies no record.
    IdBuffer idBuffer;
    KeyView key;
    Bytes attributes;
    if (callerKey(*db, cls, id, idBuffer, key, "qbfindatt") != 0 ||
        lookUpAttributes(*db, key, attributes) != 0)
        return nullptr;
    return copyAttribute(*db->dictionary, attributes, attribute, count, buffer, size);
}

void* qbcopyatt(QBHANDLE h, QBREC rec, int attribute, int16_t* count, void* buffer, int size) {
    if (count) *count = 0;
    if (!findDatabase(h, "qbcopyatt")) return nullptr;
    const QbRecord* record = findRecord(rec, "qbcopyatt");
    if (!record) return nullptr;
    return copyAttribute(*record->dictionary, record->attributes, attribute, count, buffer, size);
}

void* qbcopyfirstatt(QBHANDLE db, QBREC rec, int16_t* attribute, int16_t* count, void* buffer,
                     int size) {
    return nextOf(db, rec, attribute, count, buffer, size, true, "qbcopyfirstatt");
}

void* qbcopynextatt(QBHANDLE db, QBREC rec, int16_t* attribute, int16_t* count, void* buffer,
                    int size) {
    return nextOf(db, rec, attribute, count, buffer, size, false, "qbcopynextatt");
}

void qbreleaseatt(void* value) {
    std::free(value);
}

wchar_t* qbcopywsz(QBHANDLE h, QBREC rec, int attribute, wchar_t* buffer, int size, int codePage) {
    if (!findDatabase(h, "qbcopywsz")) return nullptr;
    const QbRecord* record = findRecord(rec, "qbcopywsz");
    if (!record) return nullptr;
    if (!platform::isSupportedCodePage(codePage)) {
        badArgument("qbcopywsz", "unknown code page");
        return nullptr;
    }
    AttributeView view;
    if (record->dictionary->element(attribute).type != ElementType::Text ||
        !findAttribute(record->attributes, attribute, view))
        return nullptr;
    const std::wstring wide = platform::toWide(
        std::string_view(reinterpret_cast<const char*>(view.data), view.bytes), codePage);
    size_t length = wide.size();
    wchar_t* out = buffer;
    if (buffer) {
        if (size < 1) return nullptr;
        length = std::min(length, static_cast<size_t>(size) - 1);
    } else if (!(out = static_cast<wchar_t*>(std::malloc((length + 1) * sizeof(wchar_t))))) {
        return nullptr;
    }
    std::wmemcpy(out, wide.data(), length);
    out[length] = L'\0';
    return out;
}

int qbinsertatt(QBHANDLE h, QBREC* rec, int attribute, const void* data, int count) {
    if (!findDatabase(h, "qbinsertatt")) return QB_E_HANDLE;
    if (!rec) return badArgument("qbinsertatt", "record pointer is null");
    QbRecord* record = findRecord(*rec, "qbinsertatt");
    if (!record) return QB_E_HANDLE;
    const int elementSize =
        checkedElementSize(*record->dictionary, attribute, data, count, "qbinsertatt");
    if (elementSize < 0) return elementSize;
    record->attributes = withAttribute(record->attributes, static_cast<int16_t>(attribute),
                                       static_cast<int16_t>(count), data,
                                       static_cast<uint32_t>(count * elementSize));
    return 0;
}

int qbremoveatt(QBHANDLE h, QBREC rec, int attribute) {
    if (!findDatabase(h, "qbremoveatt")) return QB_E_HANDLE;
    QbRecord* record = findRecord(rec, "qbremoveatt");
    if (!record) return QB_E_HANDLE;
    bool removed = false;
    record->attributes = withoutAttribute(record->attributes, attribute, removed);
    return removed ? 0 : QB_E_NOTFOUND;
}

int qbsaveatt(QBHANDLE h, const char* cls, const void* id, int attribute, const void* data,
              int count) {
    int code = 0;
    Database* db = findWritableDatabase(h, "qbsaveatt", code);
    if (!db) return code;
    const int elementSize =
        checkedElementSize(*db->dictionary, attribute, data, count, "qbsaveatt");
    if (elementSize < 0) return elementSize;
    StoredRecord stored;
    if (const int rc = storedRecord(*db, cls, id, stored, "qbsaveatt"); rc != 0) return rc;
    const Bytes attributes = withAttribute(stored.attributes, static_cast<int16_t>(attribute),
                                           static_cast<int16_t>(count), data,
                                           static_cast<uint32_t>(count * elementSize));
    return track(*db, db->store->put(stored.key, attributes, nullptr, false));
}

int qbdeleteatt(QBHANDLE h, const char* cls, const void* id, int attribute) {
    int code = 0;
    Database* db = findWritableDatabase(h, "qbdeleteatt", code);
    if (!db) return code;
    StoredRecord stored;
    if (const int rc = storedRecord(*db, cls, id, stored, "qbdeleteatt"); rc != 0) return rc;
    bool removed = false;
    const Bytes attributes = withoutAttribute(stored.attributes, attribute, removed);
    if (!removed) return QB_E_NOTFOUND;
    return track(*db, db->store->put(stored.key, attributes, nullptr, false));
}

namespace velkora::qbase {

ElementSpec attributeElement(QBHANDLE db, int attribute) {
    const Database* database = findBinding(db, "attributeElement");
    return database ? database->dictionary->element(attribute) : ElementSpec{};
}

} // namespace velkora::qbase
