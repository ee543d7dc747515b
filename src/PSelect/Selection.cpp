// Selection by duty: the public entry points.
#include "velkora/Selection.h"
#include "PLib/Report.h"
#include "PSelect/Candidates.h"
#include "PSelect/Evaluate.h"
#include "PSelect/Rank.h"
#include "velkora/PTech.h"

#include <algorithm>
#include <cmath>

using namespace velkora;
using namespace velkora::select;

namespace {

constexpr const char* kSelectionSource = "PSelect/Selection";

// Height of the occupied zone above the floor, m.
constexpr double kOccupiedZone = 1.8;
// L0.2 as a share of the air path: at least, at most.
constexpr double kThrowLow = 0.75;
constexpr double kThrowHigh = 1.0;

bool validValue(double value) {
    return std::isfinite(value) && value >= 0;
}

bool validLimit(const std::optional<double>& limit) {
    return !limit || std::isfinite(*limit);
}

// "" when the duty can be met by something, else what is wrong with it.
const char* dutyProblem(const SelectionDuty& d) {
    for (double value : {d.flow, d.velocity, d.pressure, d.room.wallDistance, d.room.deviceSpacing,
                         d.room.ceilingHeight})
        if (!validValue(value))
            return "a flow, velocity, pressure or distance is negative or not finite";
    if ((d.flow > 0) == (d.velocity > 0)) return "give either a flow or a velocity";
    for (const auto* limit :
         {&d.maxPressureDrop, &d.maxLwA, &d.maxLpA, &d.maxNR, &d.maxNC, &d.minThrow, &d.maxThrow})
        if (!validLimit(*limit)) return "a limit is not finite";
    if (d.minThrow && d.maxThrow && *d.minThrow > *d.maxThrow)
        return "the throw window's minimum exceeds its maximum";
    return "";
}

} // namespace

bool Selection_ThrowWindow(const SelectionRoom& room, double& minThrow, double& maxThrow) {
    const double half = room.deviceSpacing / 2;
    double distance = room.wallDistance;
    if (half > 0 && (distance <= 0 || half < distance)) distance = half;
    if (!(distance > 0)) return false;
    const double path = distance + std::max(0.0, room.ceilingHeight - kOccupiedZone);
    minThrow = kThrowLow * path;
    maxThrow = kThrowHigh * path;
    return true;
}

int Selection_Run(int hTech, const SelectionFilter& filter, const SelectionDuty& duty,
                  SelectionOrder order, SelectionResult& result) {
    result = {};
    tech::TechDatabase* db = tech::guardTech(hTech, "Selection_Run", kSelectionSource);
    if (!db) return TECH_E_NOTFOUND;
    if (const char* problem = dutyProblem(duty); *problem)
        return VK_FAIL(SELECTION_E_DUTY, kSelectionSource, "PSelect: Selection_Run() %s", problem);
    const ThrowWindow window = throwWindowOf(duty);
    result.minThrow = window.min;
    result.maxThrow = window.max;
    const bool walked = visitCandidates(
        *db, filter,
        [&](const std::string& classId, const std::string& code, const PFlowData* data) {
            result.candidates.push_back(data ? evaluateCandidate(classId, code, *data, duty, window)
                                             : missingCandidate(classId, code));
        });
    if (!walked) {
        result = {};
        return SELECTION_E_CATALOGUE;
    }
    result.fitting = rankCandidates(result.candidates, order);
    return 0;
}

const char* Selection_LimitName(SelectionLimit limit) {
    switch (limit) {
    case SelectionLimit::NotInCatalogue:
        return "not-in-catalogue";
    case SelectionLimit::NoFlowData:
        return "no-flow-data";
    case SelectionLimit::FlowRange:
        return "flow-range";
    case SelectionLimit::NoSoundData:
        return "no-sound-data";
    case SelectionLimit::NoThrowData:
        return "no-throw-data";
    case SelectionLimit::PressureDrop:
        return "pressure-drop";
    case SelectionLimit::LwA:
        return "lwa";
    case SelectionLimit::LpA:
        return "lpa";
    case SelectionLimit::NR:
        return "nr";
    case SelectionLimit::NC:
        return "nc";
    case SelectionLimit::ThrowShort:
        return "throw-short";
    case SelectionLimit::ThrowLong:
        return "throw-long";
    case SelectionLimit::TakeUp:
        return "take-up";
    }
    return "unknown";
}
