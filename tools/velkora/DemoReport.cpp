#include "DemoReport.h"

#include "NumberFormat.h"
#include "ReportRule.h"

#include "velkora/PPrint.h"
#include "velkora/StorageIO.h"
#include "velkora/TextAPI.h"
#include "velkora/version.h"

#include <cstdlib>
#include <memory>

namespace velkora::cli {
namespace {

// Text numbers of the sample text table.
enum TextNo {
    kTitle = 201,
    kProject = 202,
    kDate = 205,
    kRoom = 206,
    kSupply = 207,
    kExhaust = 208,
    kProductCode = 209,
    kAirFlow = 212,
    kPressureDrop = 213,
    kSoundPower = 214,
    kSoundPressure = 215,
    kThrow = 216,
    kDamperPosition = 218,
    kPageOf = 223,
    kUnitFlow = 301,
    kUnitPressure = 303,
    kUnitLevel = 304,
};

constexpr uint32_t kDarkBlue = 0x7F3F00; // 0x00BBGGRR
constexpr uint32_t kGrey = 0x808080;
constexpr int kDiagramHeight = 550; // 0.1 mm; pictures are 3:2

struct Fonts {
    int title = 0;
    int heading = 0;
    int body = 0;
    int bold = 0;
    int small = 0;
    int smallBold = 0;
};

// What the header and footer producers print; they take no context of
// their own, so the report being written is kept here.
struct ReportState {
    const ReportInput* input = nullptr;
    Fonts fonts;
};
ReportState state;

std::string text(int number) {
    const char* t = TextAPI_Str(state.input->hText, number);
    return t ? t : "";
}

// "Page %d of %d" with the writer's page-number placeholders in place of
// the two numbers.
std::string pageOfPages() {
    std::string t = text(kPageOf);
    for (const char* placeholder : {"PP_CURRENT_PAGE_NUMBER", "PP_TOTAL_PAGES"})
        if (const size_t at = t.find("%d"); at != std::string::npos) t.replace(at, 2, placeholder);
    return t;
}

int header(PPrint* p) {
    PPrintSettingsHolder keep(p);
    p->SetFont(state.fonts.small);
    p->SetTextColor(kDarkBlue);
    p->PrintText(0, 0, "%s - %s", text(kTitle).c_str(), state.input->projectName.c_str());
    p->PrintText(p->GetTabCount(), PPRINT_TEXT_RIGHT, "%s", pageOfPages().c_str());
    p->NewLine(1);
    printRule(p, kDarkBlue, 3);
    return p->GetLineHeight() + 20 + 40;
}

int footer(PPrint* p) {
    PPrintSettingsHolder keep(p);
    p->SetFont(state.fonts.small);
    p->SetTextColor(kGrey);
    printRule(p, kGrey, 2);
    p->PrintText(0, 0, "Velkora %s", VELKORA_VERSION);
    p->PrintText(p->GetTabCount(), PPRINT_TEXT_RIGHT, "%s", state.input->date.c_str());
    p->NewLine(1);
    return p->GetLineHeight() + 20;
}

void titlePage(PPrint* p) {
    const ReportInput& in = *state.input;
    p->NewLine(8);
    p->SetFont(state.fonts.title);
    p->SetTextColor(kDarkBlue);
    p->PrintText(0, 0, "%s", text(kTitle).c_str());
    p->NewLine(2);
    p->SetTextColor(0);
    p->SetFont(state.fonts.body);
    const int tabs[] = {0, 450};
    p->SetTabTable(tabs, 2);
    const std::pair<int, std::string> lines[] = {
        {kProject, in.projectName},
        {kDate, in.date},
    };
    for (const auto& [label, value] : lines) {
        p->SetFont(state.fonts.bold);
        p->PrintText(0, 0, "%s", text(label).c_str());
        p->SetFont(state.fonts.body);
        p->PrintText(1, 0, "%s", value.c_str());
        p->NewLine(1);
    }
}

// Column tabs of a room's table: side, product code, then right-aligned
// flow, pressure drop, LwA, LpA, throw and damper position.
constexpr int kTableTabs[] = {0, 190, 600, 830, 980, 1130, 1400, 1700};

// A column heading over two lines, split at the blank nearest its middle;
// a single word stands on the second line, next to the unit below it.
std::pair<std::string, std::string> splitHeading(const std::string& heading) {
    size_t best = std::string::npos;
    for (size_t at = heading.find(' '); at != std::string::npos; at = heading.find(' ', at + 1))
        if (best == std::string::npos || std::abs(2 * long(at) - long(heading.size())) <
                                             std::abs(2 * long(best) - long(heading.size())))
            best = at;
    if (best == std::string::npos) return {"", heading};
    return {heading.substr(0, best), heading.substr(best + 1)};
}

void tableHeading(PPrint* p) {
    p->SetTabTable(kTableTabs, 8);
    p->SetFont(state.fonts.smallBold);
    const std::pair<int, std::string> columns[] = {
        {2, text(kAirFlow)}, {3, text(kPressureDrop)}, {4, "LwA"},
        {5, "LpA"},          {6, text(kThrow)},        {7, text(kDamperPosition)},
    };
    for (int line = 0; line < 2; ++line) {
        if (line == 1) p->PrintText(1, 0, "%s", text(kProductCode).c_str());
        for (const auto& [tab, name] : columns) {
            const auto parts = splitHeading(name);
            const std::string& part = line == 0 ? parts.first : parts.second;
            if (!part.empty()) p->PrintText(tab, PPRINT_TEXT_RIGHT, "%s", part.c_str());
        }
        p->NewLine(1);
    }
    p->SetFont(state.fonts.small);
    const std::pair<int, std::string> units[] = {
        {2, text(kUnitFlow)},
        {3, text(kUnitPressure)},
        {4, text(kUnitLevel)},
        {5, text(kUnitLevel)},
        {6, "m"},
    };
    for (const auto& [tab, unit] : units)
        p->PrintText(tab, PPRINT_TEXT_RIGHT, "%s", unit.c_str());
    p->NewLine(1);
    printRule(p, 0, 2);
}

void tableRow(PPrint* p, const DeviceSelection& row) {
    const FlowOperatingPoint& point = row.point;
    p->SetFont(state.fonts.body);
    p->PrintText(0, 0, "%s", text(row.device.supply ? kSupply : kExhaust).c_str());
    p->PrintText(1, 0, "%s", row.device.code.c_str());
    p->PrintText(2, PPRINT_TEXT_RIGHT, "%s", fixed(row.device.flow, 1).c_str());
    p->PrintText(3, PPRINT_TEXT_RIGHT, "%s", fixed(point.dp, 1).c_str());
    if (point.lw_result == 0) {
        p->PrintText(4, PPRINT_TEXT_RIGHT, "%s", fixed(point.lwa, 1).c_str());
        p->PrintText(5, PPRINT_TEXT_RIGHT, "%s", fixed(point.lpa, 1).c_str());
    }
    if (point.throw_length > 0)
        p->PrintText(6, PPRINT_TEXT_RIGHT, "%s", fixed(point.throw_length, 2).c_str());
    if (point.has_position)
        p->PrintText(7, PPRINT_TEXT_RIGHT, "%s", fixed(point.position, 1).c_str());
    p->NewLine(1);
}

void legend(PPrint* p) {
    p->SetFont(state.fonts.small);
    p->SetTextColor(kGrey);
    p->PrintText(0, 0, "LwA: %s, LpA: %s", text(kSoundPower).c_str(), text(kSoundPressure).c_str());
    p->SetTextColor(0);
    p->NewLine(2);
}

// A device's caption and its pictures side by side, kept together on a page.
void diagrams(PPrint* p, const DeviceSelection& row, const std::vector<std::string>& files) {
    if (p->GetLinesLeft() * p->GetLineHeight() < kDiagramHeight + 3 * p->GetLineHeight())
        p->NewPage();
    const int half = p->GetPrintableWidth() / 2;
    const int tabs[] = {0, half + 20};
    p->SetTabTable(tabs, 2);
    p->SetFont(state.fonts.bold);
    p->PrintText(0, 0, "%s  %s", row.device.code.c_str(), row.description.c_str());
    p->NewLine(1);
    for (size_t i = 0; i < files.size() && i < 2; ++i)
        p->PrintImage(static_cast<int>(i), files[i].c_str(), half - 20, kDiagramHeight, 0);
    p->NewLine(2);
}

void roomSection(PPrint* p, const std::string& room, size_t first, size_t end) {
    p->NewPage();
    p->SetFont(state.fonts.heading);
    p->SetTextColor(kDarkBlue);
    const int tabs[] = {0};
    p->SetTabTable(tabs, 1);
    p->PrintText(0, 0, "%s: %s", text(kRoom).c_str(), room.c_str());
    p->SetTextColor(0);
    p->NewLine(2);
    tableHeading(p);
    for (size_t i = first; i < end; ++i)
        tableRow(p, state.input->rows[i]);
    printRule(p, 0, 2);
    legend(p);
    for (size_t i = first; i < end && i < state.input->diagrams.size(); ++i)
        diagrams(p, state.input->rows[i], state.input->diagrams[i]);
}

bool createFonts(PPrint* p, int codePage) {
    if (p->SetCodePage(codePage) < 0) return false;
    Fonts& f = state.fonts;
    f.title = p->CreatePFont("Arial", 24, PPRINT_FONT_BOLD);
    f.heading = p->CreatePFont("Arial", 14, PPRINT_FONT_BOLD);
    f.body = p->CreatePFont("Arial", 9, 0);
    f.bold = p->CreatePFont("Arial", 9, PPRINT_FONT_BOLD);
    f.small = p->CreatePFont("Arial", 7, 0);
    f.smallBold = p->CreatePFont("Arial", 8, PPRINT_FONT_BOLD);
    return f.title >= 0 && f.heading >= 0 && f.body >= 0 && f.bold >= 0 && f.small >= 0 &&
           f.smallBold >= 0;
}

} // namespace

int writeSelectionReport(const std::string& path, const ReportInput& input, bool rtf,
                         std::string& error) {
    // The document is built in memory and written whole by Flush, so a
    // failure leaves an older report as it was.
    std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
    if (!out || out->Open(path.c_str(), STORAGE_IO_OPEN_CREATE) != 0) {
        error = "cannot create " + path;
        return -1;
    }
    state = {&input, {}};
    std::unique_ptr<PPrint> p(PPrint::Get(rtf ? PPRINTER_RTF : PPRINTER_PDF, out.get()));
    p->SetPaper(4, 1);
    p->SetMargins(200, 200, 150, 150);
    if (!createFonts(p.get(), input.codePage)) {
        error = "the report cannot print texts of code page " + std::to_string(input.codePage) +
                " (its fonts cannot be made)";
        return -1;
    }
    const int tabs[] = {0};
    p->SetTabTable(tabs, 1);
    p->SetHeader(header);
    p->SetFooter(footer);
    p->NewPage();
    titlePage(p.get());
    for (size_t first = 0; first < input.rows.size();) {
        size_t end = first;
        while (end < input.rows.size() && input.rows[end].room == input.rows[first].room)
            ++end;
        roomSection(p.get(), input.rows[first].room, first, end);
        first = end;
    }
    if (p->Print() != 0 || out->Flush() != 0) {
        error = "cannot write " + path;
        return -1;
    }
    out->Close();
    return p->GetPageNumber();
}

} // namespace velkora::cli
