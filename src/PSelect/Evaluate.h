#pragma once
// One candidate against a duty: its operating point, the room's ratings
// and the limits it misses. Pure; nothing is reported. Internal to PSelect.
#include "velkora/PFlowData.h"
#include "velkora/Selection.h"

#include <optional>

namespace velkora::select {

// The throw window a duty asks for, given or derived from its room.
struct ThrowWindow {
    std::optional<double> min;
    std::optional<double> max;
    bool any() const { return min || max; }
};

ThrowWindow throwWindowOf(const SelectionDuty& duty);

// The candidate of record `classId`, `code` with flow data `data`.
SelectionCandidate evaluateCandidate(const std::string& classId, const std::string& code,
                                     const PFlowData& data, const SelectionDuty& duty,
                                     const ThrowWindow& window);

// A candidate named by the filter that cannot be evaluated: not in the
// catalogue (`classId` empty) or without flow data.
SelectionCandidate missingCandidate(const std::string& classId, const std::string& code);

} // namespace velkora::select
