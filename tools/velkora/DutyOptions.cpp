#include "DutyOptions.h"

#include "NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace velkora::cli {
namespace {

// A number of 0 or more into `target`; "" when read.
std::string setAmount(const std::string& value, double& target, const char* unit) {
    if (!readNumber(value, target) || target < 0)
        return "'" + value + "' is not a number of 0" + (*unit ? std::string(" ") + unit : "") +
               " or more";
    return "";
}

std::string setLimit(const std::string& value, std::optional<double>& target, const char* unit) {
    double number = 0;
    const std::string problem = setAmount(value, number, unit);
    if (problem.empty()) target = number;
    return problem;
}

// "MIN..MAX", "MIN.." or "..MAX", m.
std::string setThrow(const std::string& value, DutyRequest& r) {
    const size_t dots = value.find("..");
    const std::string low = dots == std::string::npos ? "" : value.substr(0, dots);
    const std::string high = dots == std::string::npos ? "" : value.substr(dots + 2);
    if (dots == std::string::npos || (low.empty() && high.empty()))
        return "'" + value + "' is no throw window MIN..MAX (m; one end may be left out)";
    if (!low.empty())
        if (std::string problem = setLimit(low, r.duty.minThrow, "m"); !problem.empty())
            return problem;
    if (!high.empty())
        if (std::string problem = setLimit(high, r.duty.maxThrow, "m"); !problem.empty())
            return problem;
    if (r.duty.minThrow && r.duty.maxThrow && *r.duty.minThrow > *r.duty.maxThrow)
        return "the throw window " + value + " ends before it begins";
    return "";
}

std::string setKind(const std::string& value, DutyRequest& r) {
    static const std::map<std::string, SelectionKind> kinds{{"any", SelectionKind::Any},
                                                            {"supply", SelectionKind::Supply},
                                                            {"exhaust", SelectionKind::Exhaust},
                                                            {"damper", SelectionKind::Damper}};
    const auto kind = kinds.find(value);
    if (kind == kinds.end()) return "'" + value + "' is no kind (supply, exhaust, damper, any)";
    r.filter.kind = kind->second;
    return "";
}

std::string setOrder(const std::string& value, DutyRequest& r) {
    static const std::map<std::string, SelectionOrder> orders{{"quiet", SelectionOrder::Quietest},
                                                              {"dp", SelectionOrder::PressureDrop},
                                                              {"size", SelectionOrder::Size}};
    const auto order = orders.find(value);
    if (order == orders.end()) return "'" + value + "' is no order (quiet, dp, size)";
    r.order = order->second;
    return "";
}

// A comma-separated list: patterns where a wild card is written, else codes.
std::string setCodes(const std::string& value, DutyRequest& r) {
    size_t start = 0;
    while (start <= value.size()) {
        const size_t comma = std::min(value.find(',', start), value.size());
        const std::string item = value.substr(start, comma - start);
        if (item.empty()) return "'" + value + "' holds an empty product code";
        (item.find_first_of("*?") == std::string::npos ? r.filter.codes : r.filter.patterns)
            .push_back(item);
        start = comma + 1;
    }
    return "";
}

bool roomGiven(const SelectionRoom& room) {
    return room.wallDistance > 0 || room.deviceSpacing > 0 || room.ceilingHeight > 0;
}

} // namespace

const std::vector<DutyOption>& dutyOptions() {
    static const std::vector<DutyOption> options{
        {"kind", "KIND", "Devices looked at: supply, exhaust, damper or any (default)", setKind},
        {"codes", "LIST",
         "Product codes and patterns, comma-separated ('VKQ-*' takes the VKQ family)", setCodes},
        {"dp", "PA", "Pressure a damper or flow controller is to take up, Pa",
         [](const std::string& v, DutyRequest& r) { return setAmount(v, r.duty.pressure, "Pa"); }},
        {"max-dp", "PA", "Highest total pressure drop, Pa",
         [](const std::string& v, DutyRequest& r) {
             return setLimit(v, r.duty.maxPressureDrop, "Pa");
         }},
        {"max-lwa", "DB", "Highest sound power level LwA, dB(A)",
         [](const std::string& v, DutyRequest& r) { return setLimit(v, r.duty.maxLwA, "dB"); }},
        {"max-lpa", "DB", "Highest sound pressure level LpA in the room, dB(A)",
         [](const std::string& v, DutyRequest& r) { return setLimit(v, r.duty.maxLpA, "dB"); }},
        {"max-nr", "NR", "Highest noise rating NR in the room",
         [](const std::string& v, DutyRequest& r) { return setLimit(v, r.duty.maxNR, ""); }},
        {"max-nc", "NC", "Highest noise criterion NC in the room",
         [](const std::string& v, DutyRequest& r) { return setLimit(v, r.duty.maxNC, ""); }},
        {"throw", "MIN..MAX", "Throw L0.2 window, m (one end may be left out)", setThrow},
        {"room-length", "M",
         "Distance from the device to the wall its jet runs to, m (the throw window follows)",
         [](const std::string& v, DutyRequest& r) {
             return setAmount(v, r.duty.room.wallDistance, "m");
         }},
        {"spacing", "M", "Distance to the next device in the jet's direction, m",
         [](const std::string& v, DutyRequest& r) {
             return setAmount(v, r.duty.room.deviceSpacing, "m");
         }},
        {"ceiling-height", "M", "Height of the ceiling, m (with a distance above)",
         [](const std::string& v, DutyRequest& r) {
             return setAmount(v, r.duty.room.ceilingHeight, "m");
         }},
        {"order", "KEY", "First key of the ranking: quiet (default), dp or size", setOrder},
    };
    return options;
}

std::string checkDutyOptions(const DutyRequest& r) {
    const SelectionRoom& room = r.duty.room;
    if ((r.duty.minThrow || r.duty.maxThrow) && roomGiven(room))
        return "--throw and the room's distances do not go together: the throw window is "
               "given or derived";
    if (room.ceilingHeight > 0 && room.wallDistance <= 0 && room.deviceSpacing <= 0)
        return "--ceiling-height needs --room-length or --spacing";
    return "";
}

std::string readDutyWords(const std::vector<std::string>& words, DutyRequest& request) {
    for (size_t i = 0; i < words.size(); i += 2) {
        const std::string& word = words[i];
        const auto option =
            std::find_if(dutyOptions().begin(), dutyOptions().end(),
                         [&](const DutyOption& o) { return word == std::string("--") + o.name; });
        if (option == dutyOptions().end()) return "unknown duty option '" + word + "'";
        if (i + 1 == words.size()) return word + " needs a value " + option->value;
        if (std::string problem = option->apply(words[i + 1], request); !problem.empty())
            return word + ": " + problem;
    }
    return checkDutyOptions(request);
}

} // namespace velkora::cli
