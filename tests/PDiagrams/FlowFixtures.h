#pragma once
// Builders of small in-memory device records for the flow calculation tests.
#include "velkora/PFlowData.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

namespace velkora::test {

inline PFlowData flowRecord(int16_t curveType, float qmin = 10, float qmax = 500, float dpMin = 5,
                            float dpMax = 500) {
    PFlowData data;
    std::memcpy(data.record_class, "CDV", 4);
    data.curve_type = curveType;
    data.velocity_based = curveType == FLOW_CONST_K_VELOCITY || curveType == FLOW_DAMPER_VELOCITY;
    data.header = {static_cast<int16_t>(curveType + 100), 200, 0, qmin, qmax, dpMin, dpMax};
    data.header_count = 1;
    return data;
}

inline void setDamperPoints(PFlowData& data, std::initializer_list<DamperPoint> points) {
    std::copy(points.begin(), points.end(), data.damper_points);
    data.damper_count = static_cast<int16_t>(points.size());
}

inline void setFloatingPoints(PFlowData& data, std::initializer_list<FlowPoint> points) {
    std::copy(points.begin(), points.end(), data.floating_points);
    data.floating_count = static_cast<int16_t>(points.size());
}

inline void setSoundPoints(PFlowData& data, std::initializer_list<SoundPoint> points) {
    std::copy(points.begin(), points.end(), data.sound_points);
    data.sound_count = static_cast<int16_t>(points.size());
}

// A sound point whose eight bands all hold `level`.
inline SoundPoint flatSound(float flow, float dp, uint8_t level) {
    SoundPoint p{flow, dp, {}};
    std::fill(p.lw, p.lw + FLOW_BANDS, level);
    return p;
}

// One product parameter named `name` with rows (value, dp coefficient, Lw
// correction, attenuation correction, throw factor).
inline void setParameter(PFlowData& data, int block, const char* name,
                         std::initializer_list<ParamRow> rows) {
    FlowParamBlock& b = data.params[block];
    std::strncpy(b.name, name, FLOW_PARAM_FIELD - 1);
    std::copy(rows.begin(), rows.end(), b.rows);
    b.row_count = static_cast<int16_t>(rows.size());
    data.param_count = static_cast<int16_t>(std::max<int>(data.param_count, block + 1));
}

// A parameter row: value text is padded with blanks to its six characters.
inline ParamRow paramRow(const char* value, float dpCoef, int16_t lwCorr = 0, int16_t dlwCorr = 0,
                         float throwFactor = 0) {
    ParamRow row{};
    std::memset(row.value, ' ', FLOW_KEY_CHARS);
    std::memcpy(row.value, value, std::min<size_t>(std::strlen(value), FLOW_KEY_CHARS));
    row.dp_coef = dpCoef;
    row.lw_corr = lwCorr;
    row.dlw_corr = dlwCorr;
    row.throw_factor = throwFactor;
    return row;
}

} // namespace velkora::test
