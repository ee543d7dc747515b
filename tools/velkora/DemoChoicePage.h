#pragma once
// What the report shows of a device chosen by its duty, under its caption:
// the limits it was chosen against and the runners-up that meet them too.
#include "DemoLanguage.h"
#include "DemoSelection.h"
#include "DemoTable.h"

class PPrint;

namespace velkora::cli {

// The lines printChoice takes (0 for a device not chosen by its duty).
int choiceLines(const DeviceSelection& row);

void printChoice(PPrint* p, const DeviceSelection& row, const ReportLanguage& language,
                 const ReportTableFonts& fonts);

} // namespace velkora::cli
