// Pressure drop, pressure range and damper position of a device, with the
// interpolation rules and the dynamic-pressure and duct-area formulas the
// sound calculations and the loader share.
#include "velkora/PFlowData.h"

#include <algorithm>
#include <cmath>

namespace {

// Pressure drop of a table point carried to flow q along its k-curve.
float pressureAt(float flow, float dp, float q) {
    return static_cast<float>(static_cast<double>(dp) * q * q / (static_cast<double>(flow) * flow));
}

float kValue(float flow, float dp) {
    return dp / (flow * flow);
}

bool isDamperType(int16_t type) {
    return type == FLOW_DAMPER || type == FLOW_DAMPER_VELOCITY;
}

} // namespace

float PFlowData::PDyn(float x, float area, int velocity) {
    if (velocity) return 0.6f * x * x;
    if (area < 1e-8f) return 0;
    const float v = (x / 1000.0f) / area;
    return 0.6f * v * v;
}

float PFlowData::DuctAreaM2(int16_t size1, int16_t size2) {
    const float a = size1 / 1000.0f;
    if (size2 < 1) return a * 0.7853982f * a;
    return (size2 / 1000.0f) * a;
}

float PFlowData::LinLogInterp(float x1, float x2, float x, float y1, float y2) {
    // Equal abscissas give the first value (the tolerance also holds for x1 <= 0).
    if (std::fabs(static_cast<double>(x1) - x2) <= std::fabs(x1) / 99999999.9) return y1;
    if (y1 <= 0 || y2 <= 0) // no logarithm: fall back to a straight line
        return static_cast<float>(y1 + (static_cast<double>(y2) - y1) / (x2 - x1) * (x - x1));
    const double ly1 = std::log10(static_cast<double>(y1));
    const double ly2 = std::log10(static_cast<double>(y2));
    return static_cast<float>(std::pow(10.0, ly1 + (ly2 - ly1) / (x2 - x1) * (x - x1)));
}

float PFlowData::LogLinInterp(float x1, float x2, float x, float y1, float y2) {
    // Logarithms need positive abscissas; outside that the first value stands.
    if (x1 <= 0 || x2 <= 0 || x <= 0 || std::fabs(static_cast<double>(x1) - x2) < x1 / 99999999.9)
        return y1;
    const double lx1 = std::log10(static_cast<double>(x1));
    return static_cast<float>(y1 + (static_cast<double>(y2) - y1) /
                                       (std::log10(static_cast<double>(x2)) - lx1) *
                                       (std::log10(static_cast<double>(x)) - lx1));
}

short PFlowData::QminQmax(float& qmin, float& qmax) const {
    qmin = qmax = 0;
    if (header_count == 0) return FLOW_NO_DATA;
    qmin = header.qmin;
    qmax = header.qmax;
    return 0;
}

float PFlowData::FloatingDpUncorrected(float q) const {
    const int n = Count(floating_count, FLOW_MAX_FLOATING);
    if (n == 0) return 0;
    const FlowPoint& first = floating_points[0];
    if (first.flow <= 0 || first.dp <= 0) return 0;
    if (q < first.flow) return pressureAt(first.flow, first.dp, q);
    const FlowPoint& last = floating_points[n - 1];
    if (last.flow <= 0 || last.dp <= 0) return 0;
    if (q > last.flow) return pressureAt(last.flow, last.dp, q);
    for (int i = 1; i < n; ++i) {
        const FlowPoint& lo = floating_points[i - 1];
        const FlowPoint& hi = floating_points[i];
        if (hi.flow <= 0 || hi.dp <= 0) return 0;
        if (q <= hi.flow) {
            const double e = (std::log10(static_cast<double>(hi.dp)) - std::log10(lo.dp)) /
                             (std::log10(static_cast<double>(hi.flow)) - std::log10(lo.flow));
            return static_cast<float>(std::pow(q, e) * hi.dp / std::pow(hi.flow, e));
        }
    }
    return first.dp; // a single point, asked at its own flow
}

float PFlowData::FloatingDp(float q) const {
    float dp = FloatingDpUncorrected(q);
    if (dp != 0) ParamDpCorr(q, dp);
    return dp;
}

short PFlowData::MinMaxDptot(float q, float& min, float& max) const {
    min = max = 0;
    if (header_count == 0) return FLOW_INVALID;
    const int n = Count(damper_count, FLOW_MAX_DAMPER);
    switch (curve_type) {
    case FLOW_CONST_K:
    case FLOW_CONST_K_VELOCITY:
        if (k_point_count == 0 || k_point.flow <= 0) return FLOW_INVALID;
        min = max = pressureAt(k_point.flow, k_point.dp, q);
        break;
    case FLOW_FLOATING:
        // The parameter correction is added once, below.
        min = max = FloatingDpUncorrected(q);
        break;
    case FLOW_DAMPER:
    case FLOW_DAMPER_VELOCITY:
        if (n == 0 || damper_points[0].flow <= 0 || damper_points[n - 1].flow <= 0)
            return FLOW_INVALID;
        max = pressureAt(damper_points[0].flow, damper_points[0].dp, q);
        min = pressureAt(damper_points[n - 1].flow, damper_points[n - 1].dp, q);
        break;
    case FLOW_CONST_FLOW:
    case FLOW_CONST_RANGE:
        min = header.dptot_min;
        max = header.dptot_max;
        break;
    default:
        return FLOW_NO_DATA;
    }
    ParamDpCorr(q, min);
    ParamDpCorr(q, max);
    return 0;
}

float PFlowData::DptotMin(float q) const {
    float min = 0;
    float max = 0;
    MinMaxDptot(q, min, max);
    return min;
}

float PFlowData::DptotMax(float q) const {
    float min = 0;
    float max = 0;
    MinMaxDptot(q, min, max);
    return max;
}

short PFlowData::DamperPos(float q, float dp, float& position) const {
    position = 0;
    if (q < 1e-6f || dp < 1e-6f || header_count == 0) return FLOW_INVALID;
    if (!isDamperType(curve_type)) return 2;
    const int n = Count(damper_count, FLOW_MAX_DAMPER);
    if (n == 0 || damper_points[0].flow < 1e-6f) return FLOW_INVALID;

    ParamRemoveDpCorr(q, dp);
    const float k = dp / (q * q);
    const DamperPoint& first = damper_points[0];
    if (k > 1.01f * kValue(first.flow, first.dp)) {
        position = first.position;
        return 1;
    }
    const DamperPoint& last = damper_points[n - 1];
    if (last.flow < 1e-6f) return FLOW_INVALID;
    if (k < kValue(last.flow, last.dp) / 1.01f) {
        position = last.position;
        return FLOW_INVALID;
    }
    int j = 1;
    for (; j < n; ++j) {
        // A point without a positive pressure has no place on a log scale.
        if (damper_points[j].flow < 1e-6f || damper_points[j].dp < 1e-6f) return FLOW_INVALID;
        if (kValue(damper_points[j].flow, damper_points[j].dp) < k) break;
    }
    if (j == n) {
        position = last.position;
        return 0;
    }
    const DamperPoint& a = damper_points[j - 1];
    const DamperPoint& b = damper_points[j];
    const double d1 = pressureAt(a.flow, a.dp, q);
    const double d2 = pressureAt(b.flow, b.dp, q);
    position = b.position;
    if (std::fabs(d1 - d2) >= 1e-5)
        position = static_cast<float>(b.position + (a.position - b.position) *
                                                       (std::log10(dp) - std::log10(d2)) /
                                                       (std::log10(d1) - std::log10(d2)));
    return 0;
}

short PFlowData::DamperPosFixed(float q, float dp, float& position) const {
    position = 0;
    if (q < 1e-6f || dp < 1e-6f || header_count == 0) return FLOW_INVALID;
    if (!isDamperType(curve_type)) return 2;
    const int n = Count(damper_count, FLOW_MAX_DAMPER);
    if (n == 0 || damper_points[0].flow < 1e-6f) return FLOW_INVALID;
    if (n < 3) return DamperPos(q, dp, position);

    ParamRemoveDpCorr(q, dp);
    const float k = dp / (q * q);
    const DamperPoint& first = damper_points[0];
    const DamperPoint& last = damper_points[n - 1];
    if (k >= kValue(first.flow, first.dp)) {
        position = first.position;
        return 1;
    }
    if (last.flow < 1e-6f) return FLOW_INVALID;
    if (k <= kValue(last.flow, last.dp)) {
        position = last.position;
        return FLOW_INVALID;
    }
    double best = 0;
    for (int i = 0; i < n; ++i) {
        const DamperPoint& p = damper_points[i];
        if (p.flow < 1e-6f || p.dp < 1e-6f) return FLOW_INVALID;
        const double distance = std::fabs(std::log10(pressureAt(p.flow, p.dp, q)) - std::log10(dp));
        if (i == 0 || distance < best) {
            best = distance;
            position = p.position;
        }
    }
    return 0;
}

float PFlowData::DptotDamperPos(float q, float position) const {
    if (header_count == 0) return FLOW_NO_DATA;
    if (!isDamperType(curve_type) && curve_type != FLOW_CONST_RANGE) return DptotMin(q);
    const int n = Count(damper_count, FLOW_MAX_DAMPER);
    if (n == 0 || damper_points[0].flow < 1e-7f) return 0;
    float dp = 0;
    if (n == 1) {
        dp = pressureAt(damper_points[0].flow, damper_points[0].dp, q);
    } else {
        const bool ascending = damper_points[n - 1].position >= damper_points[0].position;
        const float lowest = std::min(damper_points[0].position, damper_points[n - 1].position);
        const float highest = std::max(damper_points[0].position, damper_points[n - 1].position);
        position = std::clamp(position, lowest, highest);
        int i = 0;
        while (i < n - 2 && (ascending ? damper_points[i + 1].position <= position
                                       : damper_points[i + 1].position >= position))
            ++i;
        const DamperPoint& a = damper_points[i];
        const DamperPoint& b = damper_points[i + 1];
        if (a.flow < 1e-7f || b.flow < 1e-7f) return 0;
        dp = LinLogInterp(a.position, b.position, position, pressureAt(a.flow, a.dp, q),
                          pressureAt(b.flow, b.dp, q));
    }
    ParamDpCorr(q, dp);
    return dp;
}
