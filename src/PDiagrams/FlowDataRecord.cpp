// Loading flow data from the binary attributes of a catalogue record and
// writing it back.
#include "PDiagrams/FlowElementCodec.h"
#include "PDiagrams/FlowText.h"
#include "PDiagrams/PFlowData.h"
#include "PLib/Report.h"
#include "ServiceLib/QBase.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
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
int writeElements(short db, QBREC* rec, int attribute, const T* elements, int count) {
    if (count <= 0) {
        const int removed = qbremoveatt(db, *rec, attribute);
        return removed == QB_E_NOTFOUND ? 0 : removed;
    }
    const std::vector<uint8_t> bytes = encodeElements(elements, count);
    return qbinsertatt(db, rec, attribute, bytes.data(), count);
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

    // The header, in its current or older form.
    header_count = readElements(db, rec, FLOW_ATT_HEADER, &header, 1);
    int sign = 0;
    if (header_count == 0) {
        OlderFlowHeader older{};
        if (readElements(db, rec, FLOW_ATT_OLDER_HEADER, &older, 1) == 0) return FLOW_NO_HEADER;
        header = {older.type_code,        older.size1,           0, older.qmin, older.qmax,
                  older.dptot_min * 1000, older.dptot_max * 1000};
        header_count = 1;
        curve_type = older.type_code;
        header.type_code = static_cast<int16_t>(older.type_code + 100);
        converted_older = true;
    } else if (header.type_code < 100) {
        // Pressures of supply devices are stored static, of exhaust devices
        // total; the adjustment below makes them all total, once: the code
        // plus 100 marks adjusted data.
        curve_type = header.type_code;
        header.type_code = static_cast<int16_t>(header.type_code + 100);
        sign = ClassIs("ASD") || ClassIs("CCB") ? 1 : (ClassIs("AEX") ? -1 : 0);
    } else {
        curve_type = static_cast<int16_t>(header.type_code - 100);
    }
    velocity_based = curve_type == FLOW_DAMPER_VELOCITY || curve_type == FLOW_CONST_K_VELOCITY;
    duct_area = !velocity_based && header.size1 > 10 ? DuctAreaM2(header.size1, header.size2) : 0;

    switch (curve_type) {
    case FLOW_CONST_K:
    case FLOW_CONST_K_VELOCITY:
        k_point_count = readElements(db, rec, FLOW_ATT_K_POINT, &k_point, 1);
        break;
    case FLOW_FLOATING:
        floating_count =
            readElements(db, rec, FLOW_ATT_FLOATING_POINTS, floating_points, FLOW_MAX_FLOATING);
        break;
    case FLOW_DAMPER:
    case FLOW_DAMPER_VELOCITY:
        damper_count =
            readElements(db, rec, FLOW_ATT_DAMPER_POINTS, damper_points, FLOW_MAX_DAMPER);
        break;
    default:
        break;
    }
    sound_count = readElements(db, rec, FLOW_ATT_SOUND_POINTS, sound_points, FLOW_MAX_SOUND);
    if (sign != 0)
        forEachPressure(*this, [this, sign](float& dp, float flow) {
            dp += sign * PDyn(flow, duct_area, velocity_based);
        });
    if (converted_older) forEachPressure(*this, [](float& dp, float) { dp *= 1000; });

    bool present = false;
    dlw_count = readElements(db, rec, FLOW_ATT_DLW_POINTS, dlw_points, FLOW_MAX_DLW, &present);
    if (!present) {
        BandLevels fixed{};
        dlw_fixed_count = readElements(db, rec, FLOW_ATT_DLW_FIXED, &fixed, 1);
        std::copy(fixed.dB, fixed.dB + FLOW_BANDS, dlw_fixed);
    }

    LevelRange levels{};
    ThrowRange lengths{};
    readElements(db, rec, FLOW_ATT_LP_RANGE, &levels, 1);
    readElements(db, rec, FLOW_ATT_L2_RANGE, &lengths, 1);
    std::copy(levels.range, levels.range + 2, lp_range);
    std::copy(lengths.range, lengths.range + 2, l2_range);
    int16_t count = 0;
    qbcopyatt(db, rec, FLOW_ATT_LW_AREA_COEF, &count, &lw_area_coef, sizeof lw_area_coef);
    l2_count = readElements(db, rec, FLOW_ATT_L2_POINTS, l2_points, FLOW_MAX_L2);
    l2_keyed_count =
        readElements(db, rec, FLOW_ATT_L2_KEYED_POINTS, l2_keyed_points, FLOW_MAX_L2_KEYED);

    // Product parameters: their rows, then their names.
    bool first = false;
    bool second = false;
    params[0].row_count =
        readElements(db, rec, FLOW_ATT_PARAM1_ROWS, params[0].rows, FLOW_MAX_PARAM_ROWS, &first);
    params[1].row_count =
        readElements(db, rec, FLOW_ATT_PARAM2_ROWS, params[1].rows, FLOW_MAX_PARAM_ROWS, &second);
    param_count = first ? (second ? 2 : 1) : 0;
    char names[FLOW_NAMES_CHARS + 1] = {};
    if (qbcopyatt(db, rec, FLOW_ATT_PARAM_NAMES, &count, names, sizeof names) == nullptr)
        param_count = 0;
    readParameterNames(*this, names);
    return 0;
}

short PFlowData::SaveFlowData(short db) {
    const char* function = "PFlowData::SaveFlowData()";
    if (key_cut)
        return VK_FAIL(FLOW_INVALID, SOURCE,
                       "PFlowData: %s the key of record %s is longer than %d characters", function,
                       record_class, static_cast<int>(sizeof key_text) - 1);
    std::vector<char> id;
    QBREC rec =
        recordId(db, key_text, id) ? qbfindrec(db, record_class, id.data(), QB_EQUAL) : nullptr;
    if (!rec)
        return VK_FAIL(FLOW_INVALID, SOURCE, "PFlowData: %s record %s %s not found", function,
                       record_class, key_text);

    // What is stored: the measured levels, and the older form in kPa.
    PFlowData stored(*this);
    if (end_reflection_applied)
        for (int i = 0; i < std::min<int>(sound_count, FLOW_MAX_SOUND); ++i)
            std::copy(measured_lw[i], measured_lw[i] + FLOW_BANDS, stored.sound_points[i].lw);
    if (converted_older) forEachPressure(stored, [](float& dp, float) { dp /= 1000; });

    int failedAttribute = 0;
    int result = 0;
    auto write = [&](int attribute, const auto* elements, int count) {
        if (result == 0) {
            result = writeElements(db, &rec, attribute, elements, count);
            failedAttribute = attribute;
        }
    };
    const FlowHeader& h = header;
    if (converted_older) {
        const OlderFlowHeader older{static_cast<int16_t>(h.type_code - 100),
                                    h.size1,
                                    h.qmin,
                                    h.qmax,
                                    h.dptot_min / 1000,
                                    h.dptot_max / 1000};
        write(FLOW_ATT_OLDER_HEADER, &older, header_count);
    } else {
        write(FLOW_ATT_HEADER, &h, header_count);
    }
    switch (curve_type) {
    case FLOW_CONST_K:
    case FLOW_CONST_K_VELOCITY:
        write(FLOW_ATT_K_POINT, &stored.k_point, std::min<int>(k_point_count, 1));
        break;
    case FLOW_FLOATING:
        write(FLOW_ATT_FLOATING_POINTS, stored.floating_points,
              std::min<int>(floating_count, FLOW_MAX_FLOATING));
        break;
    case FLOW_DAMPER:
    case FLOW_DAMPER_VELOCITY:
        write(FLOW_ATT_DAMPER_POINTS, stored.damper_points,
              std::min<int>(damper_count, FLOW_MAX_DAMPER));
        break;
    default:
        break;
    }
    write(FLOW_ATT_SOUND_POINTS, stored.sound_points, std::min<int>(sound_count, FLOW_MAX_SOUND));
    if (dlw_count != 0)
        write(FLOW_ATT_DLW_POINTS, dlw_points, std::min<int>(dlw_count, FLOW_MAX_DLW));
    if (dlw_fixed_count != 0) {
        BandLevels fixed{};
        std::copy(dlw_fixed, dlw_fixed + FLOW_BANDS, fixed.dB);
        write(FLOW_ATT_DLW_FIXED, &fixed, 1);
    }
    const LevelRange levels{{lp_range[0], lp_range[1]}};
    const ThrowRange lengths{{l2_range[0], l2_range[1]}};
    write(FLOW_ATT_LP_RANGE, &levels, 1);
    write(FLOW_ATT_L2_RANGE, &lengths, 1);
    if (result == 0) {
        result = qbinsertatt(db, &rec, FLOW_ATT_LW_AREA_COEF, &lw_area_coef, 1);
        failedAttribute = FLOW_ATT_LW_AREA_COEF;
    }
    write(FLOW_ATT_L2_POINTS, l2_points, std::min<int>(l2_count, FLOW_MAX_L2));
    write(FLOW_ATT_L2_KEYED_POINTS, l2_keyed_points,
          std::min<int>(l2_keyed_count, FLOW_MAX_L2_KEYED));

    if (result != 0) {
        qbreleaserec(rec);
        return VK_FAIL(static_cast<short>(result), SOURCE,
                       "PFlowData: %s cannot set attribute %d of record %s %s (%d)", function,
                       failedAttribute, record_class, key_text, result);
    }
    result = qbsaverec(db, rec);
    qbreleaserec(rec);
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
