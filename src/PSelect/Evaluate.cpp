#include "PSelect/Evaluate.h"

#include "velkora/NoiseRating.h"

#include <cmath>

namespace velkora::select {
namespace {

// The velocity of 1 l/s in a duct of `area` m2, m/s.
double velocityPerFlow(double area) {
    return 1 / (1000 * area);
}

// The connection duct's area, also for records rated by velocity (whose
// flow data keep none).
double connectionArea(const PFlowData& data) {
    return data.header.size1 > 10 ? PFlowData::DuctAreaM2(data.header.size1, data.header.size2)
                                  : 0.0;
}

// The duty in the record's unit; false when it cannot be turned into it.
bool dutyInRecordUnit(const PFlowData& data, const SelectionDuty& duty, double area, double& q) {
    const bool byFlow = duty.flow > 0;
    if (byFlow != data.velocity_based) {
        q = byFlow ? duty.flow : duty.velocity;
        return true;
    }
    if (area <= 0) return false;
    q = byFlow ? duty.flow * velocityPerFlow(area) : duty.velocity / velocityPerFlow(area);
    return true;
}

void addMiss(SelectionCandidate& c, SelectionLimit limit, double value, double bound) {
    c.misses.push_back({limit, value, bound, std::fabs(value - bound)});
}

// An upper limit: missed when the value lies above it.
void checkMax(SelectionCandidate& c, SelectionLimit limit, double value,
              const std::optional<double>& max) {
    if (max && value > *max) addMiss(c, limit, value, *max);
}

// Whether the device takes up the pressure across it (FlowOperatingPointAt).
bool takesUpPressure(int16_t curveType) {
    return curveType == FLOW_DAMPER || curveType == FLOW_DAMPER_VELOCITY ||
           curveType == FLOW_CONST_FLOW || curveType == FLOW_CONST_RANGE;
}

// Tolerance of a pressure taken up, Pa: within it the device takes it all.
constexpr double kTakeUpTolerance = 0.05;

void checkSound(SelectionCandidate& c, const SelectionDuty& duty) {
    const bool limited = duty.maxLwA || duty.maxLpA || duty.maxNR || duty.maxNC;
    if (!c.hasSound) {
        if (limited) addMiss(c, SelectionLimit::NoSoundData, 0, 0);
        return;
    }
    checkMax(c, SelectionLimit::LwA, c.point.lwa, duty.maxLwA);
    checkMax(c, SelectionLimit::LpA, c.point.lpa, duty.maxLpA);
    checkMax(c, SelectionLimit::NR, c.nr, duty.maxNR);
    checkMax(c, SelectionLimit::NC, c.nc, duty.maxNC);
}

void checkThrow(SelectionCandidate& c, const ThrowWindow& window) {
    if (!window.any()) return;
    const double length = c.point.throw_length;
    if (length <= 0) {
        addMiss(c, SelectionLimit::NoThrowData, 0, 0);
        return;
    }
    if (window.min && length < *window.min)
        addMiss(c, SelectionLimit::ThrowShort, length, *window.min);
    checkMax(c, SelectionLimit::ThrowLong, length, window.max);
}

} // namespace

ThrowWindow throwWindowOf(const SelectionDuty& duty) {
    ThrowWindow window{duty.minThrow, duty.maxThrow};
    double min = 0, max = 0;
    if (!window.any() && Selection_ThrowWindow(duty.room, min, max)) window = {min, max};
    return window;
}

SelectionCandidate missingCandidate(const std::string& classId, const std::string& code) {
    SelectionCandidate c;
    c.classId = classId;
    c.code = code;
    addMiss(c, classId.empty() ? SelectionLimit::NotInCatalogue : SelectionLimit::NoFlowData, 0, 0);
    return c;
}

SelectionCandidate evaluateCandidate(const std::string& classId, const std::string& code,
                                     const PFlowData& data, const SelectionDuty& duty,
                                     const ThrowWindow& window) {
    SelectionCandidate c;
    c.classId = classId;
    c.code = code;
    c.velocityBased = data.velocity_based;
    c.ductArea = connectionArea(data);
    c.roomAttenuation = data.GetRoomDamp();
    if (!dutyInRecordUnit(data, duty, c.ductArea, c.recordFlow)) {
        addMiss(c, SelectionLimit::NoFlowData, 0, 0);
        return c;
    }
    // Data that do not cover the duty are not extrapolated.
    const FlowHeader& range = data.header;
    if (c.recordFlow < range.qmin || c.recordFlow > range.qmax) {
        addMiss(c, SelectionLimit::FlowRange, c.recordFlow,
                c.recordFlow < range.qmin ? range.qmin : range.qmax);
        return c;
    }
    c.hasFigures = true;
    c.point = FlowOperatingPointAt(data, static_cast<float>(c.recordFlow),
                                   static_cast<float>(duty.pressure), nullptr);
    c.hasSound = c.point.lw_result == 0;
    if (c.hasSound) {
        RoomPressureLevels(c.point.lw, c.roomAttenuation, c.lp);
        c.nr = NoiseRating(c.lp);
        c.nc = NoiseCriterion(c.lp);
    }
    checkMax(c, SelectionLimit::PressureDrop, c.point.dp, duty.maxPressureDrop);
    if (duty.pressure > 0 && takesUpPressure(data.curve_type) &&
        std::fabs(c.point.dp - duty.pressure) > kTakeUpTolerance)
        addMiss(c, SelectionLimit::TakeUp, c.point.dp, duty.pressure);
    checkSound(c, duty);
    checkThrow(c, window);
    return c;
}

} // namespace velkora::select
