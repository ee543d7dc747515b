#pragma once
// The demo's product selection report, in the language of its text table:
// a title page with the summary of the rooms (devices, supply and exhaust
// flow) and the notes that hold for the whole report (what LwA, LpA and Lw
// are, the room attenuation behind LpA); a page with each product's
// dimensioned drawing; then a page for each room with the table of its
// devices and, for each device, the page of its product drawing, its
// octave-band table and its diagrams as vector drawings; headers, footers
// and page numbers.
#include "DemoLanguage.h"
#include "DemoProductDrawing.h"
#include "DemoProject.h"
#include "DemoSelection.h"

#include <functional>
#include <string>
#include <vector>

namespace velkora::cli {

struct ReportInput {
    const DemoProject* project = nullptr; // its names and texts in UTF-8
    std::string date;                     // printed on the title page
    const ReportLanguage* language = nullptr;
    int hTech = 0;                                       // the open catalogue the devices come from
    const std::vector<DeviceSelection>* rows = nullptr;  // in room order
    const std::vector<ProductSheet>* products = nullptr; // the products' drawings
    // Told after each room: rooms done, rooms in all, pages begun.
    std::function<void(size_t, size_t, int)> roomDone;
};

// Whether the report can be written in the code page: the writer takes it
// and finds its fonts. False with a message; nothing is written.
bool reportCanPrint(int codePage, bool rtf, std::string& error);

// Writes the report to `path` as PDF or, with `rtf`, as RTF; the page
// count (for RTF the pages the report begins itself; the reader may break
// more), or -1 with a message.
int writeSelectionReport(const std::string& path, const ReportInput& input, bool rtf,
                         std::string& error);

} // namespace velkora::cli
