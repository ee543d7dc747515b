#pragma once
// A selection as JSON for other programs: the duty with the limits in
// force, then every candidate in rank order with its figures and the
// limits it misses (names from Selection_LimitName, figures in the units
// of the table, a sentence for people).
#include "DutyOptions.h"

#include <ostream>

namespace velkora::cli {

void writeSelectionJson(std::ostream& out, const DutyRequest& request,
                        const SelectionResult& result);

} // namespace velkora::cli
