#include "SelectionText.h"

#include "NumberFormat.h"

namespace velkora::cli {
namespace {

// How a limit reads: its name, unit and decimals.
struct LimitWords {
    const char* name;
    const char* unit;
    int decimals;
};

LimitWords wordsOf(SelectionLimit limit) {
    switch (limit) {
    case SelectionLimit::PressureDrop:
    case SelectionLimit::TakeUp:
        return {"pressure drop", " Pa", 1};
    case SelectionLimit::LwA:
        return {"LwA", " dB(A)", 1};
    case SelectionLimit::LpA:
        return {"LpA", " dB(A)", 1};
    case SelectionLimit::NR:
        return {"NR", "", 1};
    case SelectionLimit::NC:
        return {"NC", "", 1};
    case SelectionLimit::ThrowShort:
    case SelectionLimit::ThrowLong:
        return {"throw", " m", 2};
    default:
        return {"", "", 1};
    }
}

std::string kindWords(SelectionKind kind) {
    switch (kind) {
    case SelectionKind::Supply:
        return "supply devices";
    case SelectionKind::Exhaust:
        return "exhaust devices";
    case SelectionKind::Damper:
        return "dampers and flow controllers";
    case SelectionKind::Any:
        break;
    }
    return "all devices";
}

std::string amount(double value, const LimitWords& w) {
    return fixed(value, w.decimals) + w.unit;
}

} // namespace

std::string flowUnit(const SelectionCandidate& c) {
    return c.velocityBased ? "m/s" : "l/s";
}

std::string missText(const SelectionCandidate& c, const SelectionMiss& miss) {
    const LimitWords w = wordsOf(miss.limit);
    switch (miss.limit) {
    case SelectionLimit::NotInCatalogue:
        return "not in the catalogue as a device of the kind asked";
    case SelectionLimit::NoFlowData:
        return "no flow data for this duty";
    case SelectionLimit::FlowRange:
        return fixed(miss.value, 1) + " " + flowUnit(c) + " lies outside the data (" +
               (miss.value < miss.bound ? "from " : "up to ") + fixed(miss.bound, 1) + " " +
               flowUnit(c) + ")";
    case SelectionLimit::NoSoundData:
        return "no sound data at this point";
    case SelectionLimit::NoThrowData:
        return "no throw data";
    case SelectionLimit::TakeUp:
        return miss.value > miss.bound
                   ? "needs " + amount(miss.value, w) + ", " + amount(miss.excess, w) +
                         " more than the " + amount(miss.bound, w) + " to take up"
                   : "takes up " + amount(miss.value, w) + ", " + amount(miss.excess, w) +
                         " less than " + amount(miss.bound, w);
    case SelectionLimit::ThrowShort:
        return "throw " + amount(miss.value, w) + ", " + amount(miss.excess, w) + " short of " +
               amount(miss.bound, w);
    default:
        return std::string(w.name) + " " + amount(miss.value, w) + ", " + amount(miss.excess, w) +
               " above " + amount(miss.bound, w);
    }
}

std::string missesText(const SelectionCandidate& c) {
    std::string text;
    for (const SelectionMiss& miss : c.misses)
        text += (text.empty() ? "" : "; ") + missText(c, miss);
    return text;
}

std::string dutySummary(const DutyRequest& request, const SelectionResult& result) {
    const SelectionDuty& d = request.duty;
    std::string text = d.flow > 0 ? fixed(d.flow, 1) + " l/s" : fixed(d.velocity, 2) + " m/s";
    text += ", " + kindWords(request.filter.kind);
    if (d.pressure > 0) text += ", taking up " + fixed(d.pressure, 1) + " Pa";
    const std::pair<SelectionLimit, const std::optional<double>*> limits[] = {
        {SelectionLimit::PressureDrop, &d.maxPressureDrop},
        {SelectionLimit::LwA, &d.maxLwA},
        {SelectionLimit::LpA, &d.maxLpA},
        {SelectionLimit::NR, &d.maxNR},
        {SelectionLimit::NC, &d.maxNC}};
    for (const auto& [limit, value] : limits)
        if (*value)
            text += ", " + std::string(wordsOf(limit).name) + " at most " +
                    amount(**value, wordsOf(limit));
    const LimitWords length = wordsOf(SelectionLimit::ThrowShort);
    if (result.minThrow && result.maxThrow)
        text += ", throw " + fixed(*result.minThrow, 2) + " to " + amount(*result.maxThrow, length);
    else if (result.minThrow)
        text += ", throw at least " + amount(*result.minThrow, length);
    else if (result.maxThrow)
        text += ", throw at most " + amount(*result.maxThrow, length);
    return text;
}

std::vector<std::string> candidateHeadings() {
    return {"code", "class", "flow", "dp Pa", "LwA", "LpA", "NR", "NC", "throw m"};
}

std::vector<std::string> candidateCells(const SelectionCandidate& c) {
    std::vector<std::string> cells{c.code, c.classId};
    if (!c.hasFigures) return cells;
    const FlowOperatingPoint& p = c.point;
    cells.push_back(fixed(c.recordFlow, c.velocityBased ? 2 : 1) + " " + flowUnit(c));
    cells.push_back(fixed(p.dp, 1));
    for (double level : {double(p.lwa), double(p.lpa), c.nr, c.nc})
        cells.push_back(c.hasSound ? fixed(level, 1) : "");
    cells.push_back(p.throw_length > 0 ? fixed(p.throw_length, 2) : "");
    return cells;
}

} // namespace velkora::cli
