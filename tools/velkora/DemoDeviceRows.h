#pragma once
// The rows of a room's table of devices in the demo's report: tag (its
// prefix tells supply from exhaust, and the device's caption says it), product code, quantity, air
// flow, neck velocity, pressure drop, levels, throw and damper position, with marks on the figures
// a note explains.
#include "DemoLanguage.h"
#include "DemoSelection.h"
#include "DemoTable.h"
#include "ReportNotes.h"

#include <string>
#include <vector>

namespace velkora::cli {

// The table's columns in the report's language.
std::vector<ReportColumn> deviceColumns(const ReportLanguage& l);

// The row of one device, its notes added to `notes`.
std::vector<std::string> deviceRow(const DeviceSelection& row, const ReportLanguage& l,
                                   ReportNotes& notes);

} // namespace velkora::cli
