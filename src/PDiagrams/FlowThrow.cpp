// Isothermal throw length L0.2: a power law through two throw points, the
// throw curve chosen (or interpolated) by its key.
#include "velkora/PFlowData.h"

#include "velkora/FlowFieldText.h"

#include <cmath>
#include <string>
#include <vector>

using velkora::flow::cutToKey;
using velkora::flow::fieldText;

namespace {

qvl02pointstype throwPoint(const KeyedThrowPoint& row) {
    return {row.flow, row.length};
}

// Length of the power law through two rows at flow q; false when the rows
// give no law.
bool lawLength(const KeyedThrowPoint& a, const KeyedThrowPoint& b, double q, double& length) {
    const qvl02pointstype points[2] = {throwPoint(a), throwPoint(b)};
    float exponent = 0;
    float factor = 0;
    if (PFlowData::L2Factors(points, 2, exponent, factor) != 0) return false;
    length = factor * std::pow(q, static_cast<double>(exponent));
    return true;
}

} // namespace

int PFlowData::L2Factors(const qvl02pointstype* points, int count, float& exponent, float& factor) {
    exponent = factor = 0;
    if (!points || count < 1) return FLOW_NO_THROW_CURVE;
    const qvl02pointstype& p1 = points[0];
    if (p1.flow < 1e-7f || p1.length <= 0) return FLOW_NO_THROW_CURVE;
    if (count == 1) {
        exponent = 1;
        factor = p1.length / p1.flow;
        return 0;
    }
    const qvl02pointstype& p2 = points[1];
    if (p2.flow < 1e-7f || p2.length <= 0) return FLOW_NO_THROW_CURVE;
    const double flowSpan = std::log10(static_cast<double>(p2.flow)) - std::log10(p1.flow);
    if (flowSpan == 0) // equal flows give no exponent
        return FLOW_NO_THROW_CURVE;
    const double e =
        (std::log10(static_cast<double>(p2.length)) - std::log10(p1.length)) / flowSpan;
    exponent = static_cast<float>(e);
    factor = static_cast<float>(p1.length / std::pow(static_cast<double>(p1.flow), e));
    return 0;
}

int PFlowData::L2FindCurve(qvl02pointstype points[2], const char* key) const {
    points[0] = points[1] = qvl02pointstype{};
    const int n = Count(l2_keyed_count, FLOW_MAX_L2_KEYED);
    if (n == 0) return FLOW_NO_THROW_CURVE;
    const std::string wanted = cutToKey(key);
    if (wanted.empty()) {
        points[0] = throwPoint(l2_keyed_points[0]);
        if (n < 2) return 1;
        points[1] = throwPoint(l2_keyed_points[1]);
        return 2;
    }

    std::vector<std::string> rowKey(n);
    std::vector<float> rowValue(n);
    float value = 0;
    bool numeric = ParamValueToReal(wanted.c_str(), value) == 0;
    for (int i = 0; i < n; ++i) {
        rowKey[i] = fieldText(l2_keyed_points[i].key, FLOW_KEY_CHARS);
        numeric = ParamValueToReal(rowKey[i].c_str(), rowValue[i]) == 0 && numeric;
    }

    if (!numeric) {
        int found = 0;
        for (int i = 0; i < n; ++i) {
            if (ParamValueComp(rowKey[i].c_str(), wanted.c_str()) != 0) continue;
            points[found == 0 ? 0 : 1] = throwPoint(l2_keyed_points[i]);
            found = found == 0 ? 1 : 2;
        }
        return found == 0 ? FLOW_NO_THROW_CURVE : found;
    }

    // Rows come in ascending key order, each curve one or two rows of one key:
    // find the curve at or below the key (lower) and the one above (upper).
    int lower = -1, lower2 = -1, upper = -1, upper2 = -1;
    for (int i = 0; i < n;) {
        const float ki = rowValue[i];
        const float kn = i + 1 < n ? rowValue[i + 1] : ki - 9999.9f;
        const int second = std::fabs(ki - kn) < 0.01f ? i + 1 : -1;
        if (ki >= value + 0.0001f && ki > value) {
            upper = i;
            upper2 = second;
            break;
        }
        lower = i;
        lower2 = second;
        if (std::fabs(ki - value) < 0.01f) break;
        for (++i; i < n && std::fabs(rowValue[i] - ki) < 0.01f; ++i) {}
    }
    if (lower < 0) return FLOW_NO_THROW_CURVE;

    const KeyedThrowPoint& l = l2_keyed_points[lower];
    const double span = upper > 0 ? rowValue[upper] - rowValue[lower] : 0;
    if (span < 0.01) {
        points[0] = throwPoint(l);
        if (lower2 < 0) return 1;
        points[1] = throwPoint(l2_keyed_points[lower2]);
        return 2;
    }
    const double t = (value - rowValue[lower]) / span;
    const KeyedThrowPoint& u = l2_keyed_points[upper];
    if (lower2 < 0 || upper2 < 0) {
        if (u.flow < 1e-7f) return FLOW_NO_THROW_CURVE;
        points[0] = {l.flow,
                     static_cast<float>(l.length + (l.flow * u.length / u.flow - l.length) * t)};
        return 1;
    }
    const KeyedThrowPoint& l2 = l2_keyed_points[lower2];
    const KeyedThrowPoint& u2 = l2_keyed_points[upper2];
    const double flows[2] = {l.flow + (u.flow - l.flow) * t, l2.flow + (u2.flow - l2.flow) * t};
    for (int p = 0; p < 2; ++p) {
        double low = 0;
        double high = 0;
        if (!lawLength(l, l2, flows[p], low) || !lawLength(u, u2, flows[p], high)) {
            points[0] = points[1] = qvl02pointstype{};
            return FLOW_NO_THROW_CURVE;
        }
        points[p] = {static_cast<float>(flows[p]), static_cast<float>(low + (high - low) * t)};
    }
    return 2;
}

float PFlowData::L2Isothermal(float q, const char* key) const {
    qvl02pointstype found[2];
    const qvl02pointstype* points = nullptr;
    int count = 0;
    if (l2_keyed_count > 0) {
        count = L2FindCurve(found, key);
        points = found;
    } else if (l2_count > 0) {
        count = Count(l2_count, FLOW_MAX_L2);
        points = l2_points;
    }
    float exponent = 0;
    float factor = 0;
    if (count < 1 || q <= 0 || L2Factors(points, count, exponent, factor) != 0) return 0;
    float length = static_cast<float>(factor * std::pow(static_cast<double>(q), exponent));
    ParamL2Corr(length);
    return length;
}
