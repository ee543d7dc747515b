#pragma once
// The demo's product selection report: a title page, then one section a
// room with the table of its devices and their results and each device's
// diagrams, with headers, footers and page numbers, in the language of the
// text table's current language.
#include "DemoSelection.h"

#include <string>
#include <vector>

namespace velkora::cli {

struct ReportInput {
    std::string projectName;
    std::string date;                               // printed on the title page
    int hText = 0;                                  // open text table, language set
    int codePage = 1252;                            // of that language
    std::vector<DeviceSelection> rows;              // in room order
    std::vector<std::vector<std::string>> diagrams; // picture files of each row
};

// Writes the report to `path` as PDF or, with `rtf`, as RTF; the page
// count (for RTF the pages the report begins itself; the reader may break
// more), or -1 with a message.
int writeSelectionReport(const std::string& path, const ReportInput& input, bool rtf,
                         std::string& error);

} // namespace velkora::cli
