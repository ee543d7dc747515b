// Loading flow data from the binary attributes of a catalogue record and
// writing it back.
#include "PDiagrams/FlowElementCodec.h"
#include "PDiagrams/FlowFields.h"
#include "PLib/Report.h"
#include "ServiceLib/Owned.h"
#include "ServiceLib/QBase.h"
#include "velkora/FlowFieldText.h"
#include "velkora/PFlowData.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

using namespace velkora::flow;

namespace {

constexpr const char* SOURCE = "PDiagrams/FlowDataRecord";

QBREC recordOf(char* record) {
    return reinterpret_cast<QBREC>(record);
}

// Copies up to `capacity` elements of an attribute; the count read, 0 when
// the attribute is absent. `present` tells whether it exists at all.
template <class T>
int16_t readElements(short db, QBREC rec, int attribute, T* out, int capacity,
                     bool* present = nullptr) {
    std::vector<uint8_t> buffer(static_cast<size_t>(capacity) * storedSize<T>);
    int16_t count = 0;
    const bool found = qbcopyatt(db, rec, attribute, &count, buffer.data(),
                                 static_cast<int>(buffer.size())) != nullptr;
    if (present) *present = found;
    count = found ? static_cast<int16_t>(std::clamp<int>(count, 0, capacity)) : 0;
    decodeElements(buffer.data(), count, out);
    return count;
}

// Every pressure drop of the record's tables: the pressure table of its
// curve type and the sound points, each with its point's flow.
template <class F> void forEachPressure(PFlowData& d, F adjust) {
    switch (d.curve_type) {
    case FLOW_CONST_K:
    case FLOW_CONST_K_VELOCITY:
        if (d.k_point_count > 0) adjust(d.k_point.dp, d.k_point.flow);
        break;
    case FLOW_FLOATING:
        for (int i = 0; i < std::min<int>(d.floating_count, FLOW_MAX_FLOATING); ++i)
            adjust(d.floating_points[i].dp, d.floating_points[i].flow);
        break;
    case FLOW_DAMPER:
    case FLOW_DAMPER_VELOCITY:
        for (int i = 0; i < std::min<int>(d.damper_count, FLOW_MAX_DAMPER); ++i)
            adjust(d.damper_points[i].dp, d.damper_points[i].flow);
        break;
    default:
        break;
    }
    for (int i = 0; i < std::min<int>(d.sound_count, FLOW_MAX_SOUND); ++i)
        adjust(d.sound_points[i].dp, d.sound_points[i].flow);
}

// The record ID the engine takes for a key in text form: the text itself,
// or the 32-bit integer for databases with numeric IDs.
bool recordId(short db, const char* key, std::vector<char>& id) {
    int16_t idType = 0;
    if (ddq_getIDinfo(qbgetddq(db), &idType, nullptr, nullptr, nullptr) != 0) return false;
    if (idType != QB_IDTYPE_DWORD) {
        id.assign(key, key + std::strlen(key) + 1);
        return true;
    }
    int32_t number = 0;
    const char* end = key + std::strlen(key);
    const auto result = std::from_chars(key, end, number);
    if (result.ec != std::errc() || result.ptr != end) return false;
    id.resize(sizeof number);
    std::memcpy(id.data(), &number, sizeof number);
    return true;
}

// Sets (or, for no elements, removes) one attribute of the record copy.
template <class T>
int writeElements(short db, QBREC rec, int attribute, const T* elements, int count) {
    if (count <= 0) {
        const int removed = qbremoveatt(db, rec, attribute);
        return removed == QB_E_NOTFOUND ? 0 : removed;
    }
    const std::vector<uint8_t> bytes = encodeElements(elements, count);
    return qbinsertatt(db, &rec, attribute, bytes.data(), count);
}

// Reads one field of the table into the data; whether the record has it.
template <class Stored, class Object>
bool readField(short db, QBREC rec, const FlowField<Stored, Object>& field, FlowRecordData& d) {
    bool present = false;
    Object* out = field.elements(d);
    int16_t count = 0;
    if constexpr (std::is_same_v<Stored, Object>) {
        count = readElements(db, rec, field.attribute, out, field.capacity, &present);
    } else {
        static_assert(sizeof(Stored) == sizeof(Object));
        std::vector<Stored> elements(static_cast<size_t>(field.capacity));
        count = readElements(db, rec, field.attribute, elements.data(), field.capacity, &present);
        std::memcpy(out, elements.data(), static_cast<size_t>(count) * sizeof(Object));
    }
    if (field.count) *field.count(d) = count;
    return present;
}

// Writes one field of the table into the record copy: 0 or the engine's code.
template <class Stored, class Object>
int writeField(short db, QBREC rec, const FlowField<Stored, Object>& field, FlowRecordData& d) {
    const int count = field.count ? std::min<int>(*field.count(d), field.capacity) : 1;
    if (count <= 0 && field.keepWhenEmpty) return 0;
    const Object* in = field.elements(d);
    if constexpr (std::is_same_v<Stored, Object>) {
        return writeElements(db, rec, field.attribute, in, count);
    } else {
        std::vector<Stored> elements(static_cast<size_t>(std::max(count, 0)));
        std::memcpy(elements.data(), in, elements.size() * sizeof(Stored));
        return writeElements(db, rec, field.attribute, elements.data(), count);
    }
}

// Splits the names text into the parameter names (at most 9 characters
// each) and sets param_count to the names that are not empty.
void readParameterNames(PFlowData& d, const std::string& text) {
    std::string names[2];
    const size_t comma = text.find(',');
    if (d.param_count < 2 || comma == std::string::npos) {
        names[0] = text;
    } else {
        names[0] = text.substr(0, comma);
        names[1] = text.substr(comma + 1);
    }
    for (std::string& name : names) {
        name.resize(std::min<size_t>(name.size(), FLOW_PARAM_NAME_MAX));
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
    }
    if (d.param_count == 2 && names[1].empty()) d.param_count = 1;
    if (names[0].empty()) d.param_count = 0;
    for (int block = 0; block < 2; ++block)
        copyToField(d.params[block].name, FLOW_PARAM_FIELD,
                    block < d.param_count ? names[block] : "");
}

// The product parameters: their rows, then their names.
void readParameters(short db, QBREC rec, PFlowData& d) {
    bool first = false;
    bool second = false;
    d.params[0].row_count =
        readElements(db, rec, FLOW_ATT_PARAM1_ROWS, d.params[0].rows, FLOW_MAX_PARAM_ROWS, &first);
    d.params[1].row_count =
        readElements(db, rec, FLOW_ATT_PARAM2_ROWS, d.params[1].rows, FLOW_MAX_PARAM_ROWS, &second);
    d.param_count = first ? (second ? 2 : 1) : 0;
    char names[FLOW_NAMES_CHARS + 1] = {};
    int16_t count = 0;
    if (qbcopyatt(db, rec, FLOW_ATT_PARAM_NAMES, &count, names, sizeof names) == nullptr)
        d.param_count = 0;
    readParameterNames(d, names);
}

// Reads the header in its current or older form and sets the curve type:
// whether the stored pressures still need the static/total adjustment, or
// nullopt without a header.
std::optional<bool> readHeader(short db, QBREC rec, PFlowData& d) {
    d.header_count = readElements(db, rec, FLOW_ATT_HEADER, &d.header, 1);
    if (d.header_count == 0) {
        OlderFlowHeader older{};
        if (readElements(db, rec, FLOW_ATT_OLDER_HEADER, &older, 1) == 0) return std::nullopt;
        d.header = {older.type_code,        older.size1,           0, older.qmin, older.qmax,
                    older.dptot_min * 1000, older.dptot_max * 1000};
        d.header_count = 1;
        d.curve_type = older.type_code;
        d.header.type_code = static_cast<int16_t>(older.type_code + 100);
        d.converted_older = true;
        return false;
    }
    if (d.header.type_code >= 100) {
        d.curve_type = static_cast<int16_t>(d.header.type_code - 100);
        return false;
    }
    // Pressures of supply devices are stored static, of exhaust devices
    // total; the adjustment makes them all total, once: the code plus 100
    // marks adjusted data.
    d.curve_type = d.header.type_code;
    d.header.type_code = static_cast<int16_t>(d.header.type_code + 100);
    return true;
}

// Writes the header in the form it was read in.
int writeHeader(short db, QBREC rec, const PFlowData& d) {
    const FlowHeader& h = d.header;
    if (!d.converted_older) return writeElements(db, rec, FLOW_ATT_HEADER, &h, d.header_count);
    const OlderFlowHeader older{static_cast<int16_t>(h.type_code - 100),
                                h.size1,
                                h.qmin,
                                h.qmax,
                                h.dptot_min / 1000,
                                h.dptot_max / 1000};
    return writeElements(db, rec, FLOW_ATT_OLDER_HEADER, &older, d.header_count);
}

} // namespace

PFlowData::PFlowData(short db, char* record) {
    Reset();
    LoadFlowData(db, record);
}

short PFlowData::LoadFlowData(short db, char* record) {
    static_cast<FlowRecordData&>(*this) = FlowRecordData{};
    converted_older = false;
    QBREC rec = recordOf(record);
    char cls[QB_CLASSBUF] = {};
    char id[QB_IDBUF] = {};
    if (qbgetID(db, rec, cls, id) == 0 && qbobjIDtosz(db, id, id)) {
        copyToField(record_class, sizeof record_class, cls);
        key_cut = std::strlen(id) >= sizeof key_text;
        copyToField(key_text, sizeof key_text, id);
    }
    const std::optional<bool> adjust = readHeader(db, rec, *this);
    if (!adjust) return FLOW_NO_HEADER;
    // The dynamic pressure makes static pressures of supply devices total.
    const int sign = !*adjust ? 0 : ClassIs("ASD") || ClassIs("CCB") ? 1 : ClassIs("AEX") ? -1 : 0;
    velocity_based = curve_type == FLOW_DAMPER_VELOCITY || curve_type == FLOW_CONST_K_VELOCITY;
    duct_area = !velocity_based && header.size1 > 10 ? DuctAreaM2(header.size1, header.size2) : 0;

    bool attenuationPoints = false;
    forEachFlowField([&](const auto& field) {
        if (!storedForCurve(field.when, curve_type)) return;
        if (field.when == FlowFieldWhen::NoAttenuationPoints && attenuationPoints) return;
        const bool present = readField(db, rec, field, *this);
        if (field.attribute == FLOW_ATT_DLW_POINTS) attenuationPoints = present;
    });
    if (sign != 0)
        forEachPressure(*this, [this, sign](float& dp, float flow) {
            dp += sign * PDyn(flow, duct_area, velocity_based);
        });
    if (converted_older) forEachPressure(*this, [](float& dp, float) { dp *= 1000; });
    readParameters(db, rec, *this);
    return 0;
}

short PFlowData::SaveFlowData(short db) {
    const char* function = "PFlowData::SaveFlowData()";
    if (key_cut)
        return VK_FAIL(FLOW_INVALID, SOURCE,
                       "PFlowData: %s the key of record %s is longer than %d characters", function,
                       record_class, static_cast<int>(sizeof key_text) - 1);
    std::vector<char> id;
    const velkora::qbase::OwnedRecord rec(
        recordId(db, key_text, id) ? qbfindrec(db, record_class, id.data(), QB_EQUAL) : nullptr);
    if (!rec)
        return VK_FAIL(FLOW_INVALID, SOURCE, "PFlowData: %s record %s %s not found", function,
                       record_class, key_text);

    // What is stored: the measured levels, and the older form in kPa.
    PFlowData stored(*this);
    if (end_reflection_applied)
        for (int i = 0; i < std::min<int>(sound_count, FLOW_MAX_SOUND); ++i)
            std::copy(measured_lw[i], measured_lw[i] + FLOW_BANDS, stored.sound_points[i].lw);
    if (converted_older) forEachPressure(stored, [](float& dp, float) { dp /= 1000; });

    int failedAttribute = converted_older ? FLOW_ATT_OLDER_HEADER : FLOW_ATT_HEADER;
    int result = writeHeader(db, rec.get(), stored);
    forEachFlowField([&](const auto& field) {
        if (result != 0 || !storedForCurve(field.when, curve_type)) return;
        result = writeField(db, rec.get(), field, stored);
        failedAttribute = field.attribute;
    });
    if (result != 0)
        return VK_FAIL(static_cast<short>(result), SOURCE,
                       "PFlowData: %s cannot set attribute %d of record %s %s (%d)", function,
                       failedAttribute, record_class, key_text, result);
    result = qbsaverec(db, rec.get());
    if (result != 0)
        return VK_FAIL(static_cast<short>(result), SOURCE,
                       "PFlowData: %s cannot save record %s %s (%d)", function, record_class,
                       key_text, result);
    return 0;
}

bool HasPressureDropDiagram(short db, const char* cls, const char* key) {
    std::vector<char> id;
    if (!key || !recordId(db, key, id)) return false;
    uint8_t buffer[storedSize<DamperPoint>];
    int16_t count = 0;
    if (qbfindatt(db, cls, id.data(), FLOW_ATT_K_POINT, &count, buffer, storedSize<FlowPoint>) &&
        count >= 1)
        return true;
    count = 0;
    return qbfindatt(db, cls, id.data(), FLOW_ATT_DAMPER_POINTS, &count, buffer,
                     storedSize<DamperPoint>) &&
           count >= 1;
}
