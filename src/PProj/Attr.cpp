// Attributes of project records: generic, typed and vector access, texts in
// a rotating buffer, wide texts through a language's code page, coordinate
// systems, record classes and the part-reference attributes.
#include "PLib/Report.h"
#include "PProj/ProjectReports.h"
#include "PProj/RecordTarget.h"
#include "Platform/CodePage.h"
#include "Platform/Languages.h"
#include "ServiceLib/AttributeKind.h"
#include "velkora/Project.h"
#include "velkora/ProjectAttributes.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

using velkora::Severity;
using velkora::proj::cannotSaveRecord;
using velkora::proj::findRecord;
using velkora::proj::partNotFound;
using velkora::proj::resolvePart;
using velkora::proj::saveWithAttachment;
using velkora::proj::wrongPart;

namespace {

constexpr const char* kAttrSource = "PProj/Attr";
constexpr const char* kRangeMessage = "PProj: Illegal attribute ID. Attribute ID is not in proper "
                                      "range for this data type. %s() : attid = %i";
constexpr int kMaxElements = 32767;
constexpr int kStringBufferSize = 10240;
constexpr int kStringSlotMinimum = 1024;
constexpr int kCoordinateSystemElements = 16;

using Kind = velkora::qbase::ElementType;

// The element type the project's dictionary gives the attribute; None for an
// unknown project.
Kind kindOf(int hPrj, int attribute) {
    const PProj* project = ProjectFind(hPrj);
    if (!project || project->memoryDb < 0) return Kind::None;
    return velkora::qbase::attributeElement(project->memoryDb, attribute).type;
}

int rangeError(const char* function, int attribute) {
    return VK_FAIL(PROJ_ERR_ATTRIBUTERANGE, kAttrSource, kRangeMessage, function, attribute);
}

void rangeWarning(const char* function, int attribute) {
    VK_WARN(0, kAttrSource, kRangeMessage, function, attribute);
}

template <typename T> int setOne(int hPrj, int hPart, int attribute, T value) {
    return Proj_SetAtt(hPrj, hPart, attribute, 1, &value);
}

template <typename T> std::optional<T> getOne(int hPrj, int hPart, int attribute) {
    T value{};
    int16_t count = 0;
    if (!Proj_GetAtt(hPrj, hPart, attribute, &count, &value, sizeof value) || count != 1)
        return std::nullopt;
    return value;
}

// A negative count is refused and the stored attribute kept, as Proj_SetAtt
// refuses it; 0 deletes the attribute.
template <typename T, typename In>
int setVector(int hPrj, int hPart, int attribute, int16_t count, const In* values) {
    if (count < 0)
        return VK_FAIL(QB_E_ARGUMENT, kAttrSource,
                       "Proj_SetAtt(): QBase errorcode = %i. count = %i", QB_E_ARGUMENT, count);
    std::vector<T> elements;
    for (int16_t i = 0; values && i < count; ++i)
        elements.push_back(static_cast<T>(values[i]));
    return Proj_SetAtt(hPrj, hPart, attribute, static_cast<int16_t>(elements.size()),
                       elements.empty() ? nullptr : elements.data());
}

// Reads at most `capacity` elements and widens them into `values`.
template <typename T, typename Out>
int getVector(int hPrj, int hPart, int attribute, int capacity, Out* values) {
    capacity = std::min(capacity, kMaxElements);
    if (!values || capacity < 1) return 0;
    std::vector<T> elements(static_cast<size_t>(capacity));
    int16_t count = 0;
    if (!Proj_GetAtt(hPrj, hPart, attribute, &count, elements.data(),
                     static_cast<int>(elements.size() * sizeof(T))))
        return 0;
    std::copy_n(elements.begin(), count, values);
    return count;
}

// The rotating buffer of Proj_GetStringAtt, shared by all projects.
char stringBuffer[kStringBufferSize];
int stringOffset = 0;

} // namespace

int Proj_SetAtt(int hPrj, int hPart, int attribute, int16_t count, const void* data) {
    PProj* project = ProjectGetClass(hPrj, "Proj_SetAtt", kAttrSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    if (const int rc = resolvePart(*project, hPart, "Proj_SetAtt", kAttrSource); rc != 0) return rc;
    const QBHANDLE db = project->memoryDb;
    int rc = 0;
    if (count == 0 || !data) {
        rc = qbdeleteatt(db, nullptr, &hPart, attribute);
    } else {
        const velkora::qbase::OwnedRecord record = findRecord(*project, hPart);
        if (!record) return wrongPart(kAttrSource, "SetAtt", hPart);
        rc = velkora::qbase::insertAttribute(db, record, attribute, data, count);
        if (rc == 0) rc = qbsaverec(db, record.get());
    }
    if (rc != 0) VK_FAIL(0, kAttrSource, "Proj_SetAtt(): QBase errorcode = %i.", rc);
    return rc;
}

void* Proj_GetAtt(int hPrj, int hPart, int attribute, int16_t* count, void* buffer, int size) {
    if (count) *count = 0;
    PProj* project = ProjectGetClass(hPrj, "Proj_GetAtt", kAttrSource);
    if (!project || resolvePart(*project, hPart, "Proj_GetAtt", kAttrSource) != 0) return nullptr;
    if (buffer && size >= 1) std::memset(buffer, 0, static_cast<size_t>(size));
    return qbfindatt(project->memoryDb, nullptr, &hPart, attribute, count, buffer,
                     buffer ? std::max(size, 0) : 0);
}

int Proj_DeleteAtt(int hPrj, int hPart, int attribute) {
    PProj* project = ProjectGetClass(hPrj, "Proj_DeleteAtt", kAttrSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    if (const int rc = resolvePart(*project, hPart, "Proj_DeleteAtt", kAttrSource); rc != 0)
        return rc;
    return qbdeleteatt(project->memoryDb, nullptr, &hPart, attribute);
}

void* Proj_ReleaseAtt(void* data) {
    qbreleaseatt(data);
    return nullptr;
}

int Proj_SetIntAtt(int hPrj, int hPart, int attribute, int value) {
    if (!ProjectGetClass(hPrj, "Proj_SetIntAtt", kAttrSource)) return PROJ_ERR_NOPROJECT;
    switch (kindOf(hPrj, attribute)) {
    case Kind::Int8:
        return setOne(hPrj, hPart, attribute, static_cast<int8_t>(value));
    case Kind::Int16:
        return setOne(hPrj, hPart, attribute, static_cast<int16_t>(value));
    case Kind::Int32:
        return setOne(hPrj, hPart, attribute, static_cast<int32_t>(value));
    default:
        return rangeError("Proj_SetIntAtt", attribute);
    }
}

int Proj_GetIntAtt(int hPrj, int hPart, int attribute, int defaultValue) {
    if (!ProjectGetClass(hPrj, "Proj_GetIntAtt", kAttrSource)) return defaultValue;
    switch (kindOf(hPrj, attribute)) {
    case Kind::Int8:
        return getOne<int8_t>(hPrj, hPart, attribute).value_or(defaultValue);
    case Kind::Int16:
        return getOne<int16_t>(hPrj, hPart, attribute).value_or(defaultValue);
    case Kind::Int32:
        return getOne<int32_t>(hPrj, hPart, attribute).value_or(defaultValue);
    default:
        rangeWarning("Proj_GetIntAtt", attribute);
        return defaultValue;
    }
}

int Proj_SetFloatAtt(int hPrj, int hPart, int attribute, double value) {
    if (!ProjectGetClass(hPrj, "Proj_SetFloatAtt", kAttrSource)) return PROJ_ERR_NOPROJECT;
    switch (kindOf(hPrj, attribute)) {
    case Kind::Float:
        return setOne(hPrj, hPart, attribute, static_cast<float>(value));
    case Kind::Double:
        return setOne(hPrj, hPart, attribute, value);
    default:
        return rangeError("Proj_SetFloatAtt", attribute);
    }
}

double Proj_GetFloatAtt(int hPrj, int hPart, int attribute, double defaultValue) {
    if (!ProjectGetClass(hPrj, "Proj_GetFloatAtt", kAttrSource)) return -1000.0;
    switch (kindOf(hPrj, attribute)) {
    case Kind::Float: {
        const auto value = getOne<float>(hPrj, hPart, attribute);
        return value ? double(*value) : defaultValue;
    }
    case Kind::Double:
        return getOne<double>(hPrj, hPart, attribute).value_or(defaultValue);
    default:
        rangeWarning("Proj_GetFloatAtt", attribute);
        return defaultValue;
    }
}

int Proj_SetIntAtt_Vector(int hPrj, int hPart, int attribute, int16_t count, const int* values) {
    if (!ProjectGetClass(hPrj, "Proj_SetIntAtt_Vector", kAttrSource)) return PROJ_ERR_NOPROJECT;
    switch (kindOf(hPrj, attribute)) {
    case Kind::Int8:
        return setVector<int8_t>(hPrj, hPart, attribute, count, values);
    case Kind::Int16:
        return setVector<int16_t>(hPrj, hPart, attribute, count, values);
    case Kind::Int32:
        return setVector<int32_t>(hPrj, hPart, attribute, count, values);
    default:
        return -1;
    }
}

int Proj_GetIntAtt_Vector(int hPrj, int hPart, int attribute, int capacity, int* values) {
    if (!ProjectGetClass(hPrj, "Proj_GetIntAtt_Vector", kAttrSource)) return PROJ_ERR_NOPROJECT;
    switch (kindOf(hPrj, attribute)) {
    case Kind::Int8:
        return getVector<int8_t>(hPrj, hPart, attribute, capacity, values);
    case Kind::Int16:
        return getVector<int16_t>(hPrj, hPart, attribute, capacity, values);
    case Kind::Int32:
        return getVector<int32_t>(hPrj, hPart, attribute, capacity, values);
    default:
        return -1;
    }
}

int Proj_SetFloatAtt_Vector(int hPrj, int hPart, int attribute, int16_t count,
                            const double* values) {
    if (!ProjectGetClass(hPrj, "Proj_SetFloatAtt_Vector", kAttrSource)) return PROJ_ERR_NOPROJECT;
    switch (kindOf(hPrj, attribute)) {
    case Kind::Float:
        return setVector<float>(hPrj, hPart, attribute, count, values);
    case Kind::Double:
        return setVector<double>(hPrj, hPart, attribute, count, values);
    default:
        return -1;
    }
}

int Proj_GetFloatAtt_Vector(int hPrj, int hPart, int attribute, int capacity, double* values) {
    if (!ProjectGetClass(hPrj, "Proj_GetFloatAtt_Vector", kAttrSource)) return PROJ_ERR_NOPROJECT;
    switch (kindOf(hPrj, attribute)) {
    case Kind::Float:
        return getVector<float>(hPrj, hPart, attribute, capacity, values);
    case Kind::Double:
        return getVector<double>(hPrj, hPart, attribute, capacity, values);
    default:
        return -1;
    }
}

int Proj_SetStringAtt(int hPrj, int hPart, int attribute, const char* text) {
    if (!ProjectGetClass(hPrj, "Proj_SetStringAtt", kAttrSource)) return PROJ_ERR_NOPROJECT;
    switch (kindOf(hPrj, attribute)) {
    case Kind::Text: {
        const size_t length = text ? std::strlen(text) : 0;
        if (length > kMaxElements)
            return VK_FAIL(QB_E_LIMIT, kAttrSource, "Proj_SetAtt(): QBase errorcode = %i.",
                           QB_E_LIMIT);
        return Proj_SetAtt(hPrj, hPart, attribute, static_cast<int16_t>(length), text);
    }
    case Kind::Block:
        return Proj_SetAtt(hPrj, hPart, attribute, text ? 1 : 0, text);
    default:
        return rangeError("Proj_SetStringAtt", attribute);
    }
}

const char* Proj_GetStringAtt(int hPrj, int hPart, int attribute, const char* defaultText) {
    PProj* project = ProjectGetClass(hPrj, "Proj_GetStringAtt", kAttrSource);
    if (!project) return nullptr;
    if (kStringBufferSize - stringOffset < kStringSlotMinimum) stringOffset = 0;
    const Kind kind = kindOf(hPrj, attribute);
    if (kind != Kind::Text && kind != Kind::Block) {
        rangeWarning("Proj_GetStringAtt", attribute);
        return defaultText;
    }
    // The last byte of the space stays zero, so a block that fills the rest
    // is terminated too.
    char* slot = stringBuffer + stringOffset;
    const int space = kStringBufferSize - stringOffset;
    slot[space - 1] = '\0';
    int16_t count = 0;
    if (!Proj_GetAtt(hPrj, hPart, attribute, &count, slot, space - 1)) return defaultText;
    const int copied =
        kind == Kind::Text
            ? count
            : count * velkora::qbase::attributeElement(project->memoryDb, attribute).size;
    // A block of unknown size may fill the space: the next result wraps.
    stringOffset = copied > 0 || kind == Kind::Text ? stringOffset + copied + 1 : kStringBufferSize;
    return slot;
}

int Proj_SetStringAttUnicode(int hPrj, int16_t language, int hPart, int attribute,
                             const wchar_t* text) {
    if (!ProjectGetClass(hPrj, "Proj_SetStringAttUnicode", kAttrSource)) return PROJ_ERR_NOPROJECT;
    if (kindOf(hPrj, attribute) != Kind::Text)
        return rangeError("Proj_SetStringAttUnicode", attribute);
    const int codePage = velkora::platform::languageCodePage(language);
    std::string bytes = text ? velkora::platform::fromWide(text, codePage) : std::string();
    bytes.resize(velkora::platform::fitLength(bytes, codePage, kStringBufferSize - 1));
    return Proj_SetStringAtt(hPrj, hPart, attribute, bytes.c_str());
}

int Proj_GetStringAttUnicode(int hPrj, int16_t language, int hPart, int attribute, wchar_t* buffer,
                             int capacity) {
    if (!buffer || capacity < 1) return -1;
    std::wmemset(buffer, L'\0', static_cast<size_t>(capacity));
    if (!ProjectGetClass(hPrj, "Proj_GetStringAttUnicode", kAttrSource)) return PROJ_ERR_NOPROJECT;
    if (kindOf(hPrj, attribute) != Kind::Text) {
        rangeWarning("Proj_GetStringAttUnicode", attribute);
        return -3;
    }
    std::vector<char> bytes(kStringBufferSize);
    int16_t count = 0;
    if (!Proj_GetAtt(hPrj, hPart, attribute, &count, bytes.data(), kStringBufferSize)) return -3;
    const std::wstring wide = velkora::platform::toWide(
        {bytes.data(), static_cast<size_t>(count)}, velkora::platform::languageCodePage(language));
    const size_t length = std::min(wide.size(), static_cast<size_t>(capacity) - 1);
    std::wmemcpy(buffer, wide.data(), length);
    return static_cast<int>(length) + 1;
}

int Proj_SetCSAtt(int hPrj, int hPart, int attribute, const double cs[16]) {
    if (!ProjectGetClass(hPrj, "Proj_SetCSAtt", kAttrSource)) return PROJ_ERR_NOPROJECT;
    if (kindOf(hPrj, attribute) != Kind::Double) return rangeError("Proj_SetCSAtt", attribute);
    return Proj_SetAtt(hPrj, hPart, attribute, cs ? kCoordinateSystemElements : 0, cs);
}

double* Proj_GetCSAtt(int hPrj, int hPart, int attribute, double cs[16]) {
    if (!cs) return nullptr;
    if (!ProjectGetClass(hPrj, "Proj_GetCSAtt", kAttrSource)) return nullptr;
    if (kindOf(hPrj, attribute) != Kind::Double) {
        rangeWarning("Proj_GetCSAtt", attribute);
        return nullptr;
    }
    return static_cast<double*>(Proj_GetAtt(hPrj, hPart, attribute, nullptr, cs,
                                            kCoordinateSystemElements * sizeof(double)));
}

int Proj_SetClass(int hPrj, int hPart, const char* cls) {
    PProj* project = ProjectGetClass(hPrj, "Proj_SetClass", kAttrSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    const velkora::qbase::OwnedRecord record = findRecord(*project, hPart);
    if (!record) return partNotFound(kAttrSource, "Proj_SetClass()", hPart);
    const QBHANDLE db = project->memoryDb;
    const velkora::qbase::RecordAttachment attachment =
        velkora::qbase::attachmentOf(db, record.get());
    int rc = qbsetID(db, record.get(), cls, nullptr);
    if (rc == 0) rc = saveWithAttachment(db, record.get(), attachment);
    if (rc != 0) return cannotSaveRecord(kAttrSource, "Proj_SetClass()");
    return 1;
}

int Proj_GetClass(int hPrj, int hPart, char* cls) {
    if (cls) std::memset(cls, 0, 3);
    PProj* project = ProjectGetClass(hPrj, "Proj_GetClass", kAttrSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    const velkora::qbase::OwnedRecord record = findRecord(*project, hPart);
    if (!record) return partNotFound(kAttrSource, "Proj_GetClass()", hPart);
    char found[QB_CLASSBUF] = {};
    qbgetID(project->memoryDb, record.get(), found, nullptr);
    if (cls) std::memcpy(cls, found, 3);
    return 1;
}

int Proj_RegisterHPartAtt(int hPrj, int attribute) {
    PProj* project = ProjectGetClass(hPrj, "Proj_RegisterHPartAtt", kAttrSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    auto& list = project->partReferenceAttributes;
    for (int i = 0; i < list.count(); ++i)
        if (list[i] == attribute)
            return VK_FAIL(PROJ_ERR_PARTATTREGISTERED, kAttrSource,
                           "PProj: Attribute with this id already registered as a part. "
                           "attribute id = %i",
                           attribute);
    list.append(attribute);
    return 0;
}

int Proj_GetAttIDList(int hPrj, int hPart, int* ids, int maxIds) {
    PProj* project = ProjectGetClass(hPrj, "Proj_GetAttIDList", kAttrSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    if (maxIds > 0 && !ids)
        return VK_FAIL(PROJ_ERR_NULLLIST, kAttrSource, "PProj: No list given. %s",
                       "Proj_GetAttIDList()");
    if (const int rc = resolvePart(*project, hPart, "Proj_GetAttIDList", kAttrSource); rc != 0)
        return rc;
    const velkora::qbase::OwnedRecord record = findRecord(*project, hPart);
    if (!record) return partNotFound(kAttrSource, "Proj_GetAttIDList()", hPart);
    const QBHANDLE db = project->memoryDb;
    int count = 0;
    int16_t attribute = 0;
    int16_t elements = 0;
    for (velkora::qbase::OwnedAttribute<> value(
             qbcopyfirstatt(db, record.get(), &attribute, &elements, nullptr, 0));
         value; value.reset(qbcopynextatt(db, record.get(), &attribute, &elements, nullptr, 0)))
        if (count++ < maxIds) ids[count - 1] = attribute;
    return count;
}

int Proj_GetAttElementSize(int hPrj, int attribute) {
    const PProj* project = ProjectGetClass(hPrj, "Proj_GetAttElementSize", kAttrSource);
    if (!project) return PROJ_ERR_NOPROJECT;
    return project->memoryDb < 0
               ? 0
               : velkora::qbase::attributeElement(project->memoryDb, attribute).size;
}
