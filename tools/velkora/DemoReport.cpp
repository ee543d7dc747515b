#include "DemoReport.h"

#include "DemoBillOfMaterials.h"
#include "DemoChoicePage.h"
#include "DemoDeviceRows.h"
#include "DemoDrawings.h"
#include "DemoRoomSound.h"
#include "DemoTable.h"
#include "ReportNotes.h"
#include "ReportRule.h"
#include "TextWrap.h"

#include "velkora/PPrint.h"
#include "velkora/StorageIO.h"
#include "velkora/TextAPI.h"
#include "velkora/version.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>

namespace velkora::cli {
namespace {

constexpr uint32_t kDarkBlue = 0x7F3F00; // 0x00BBGGRR
constexpr uint32_t kGrey = 0x808080;
constexpr const char* kFace = "Arial";
constexpr int kHeaderGap = 100; // 0.1 mm between the header's title and its page number
constexpr int kBandHz[FLOW_BANDS] = {63, 125, 250, 500, 1000, 2000, 4000, 8000};

struct Fonts {
    int title = 0;
    int heading = 0;
    int body = 0;
    int bold = 0;
    int small = 0;
    int smallBold = 0;
};

// The report's fonts in the code page; false with a message when the
// writer refuses the code page or a font cannot be found.
bool createFonts(PPrint* p, int codePage, Fonts& f, std::string& error) {
    if (p->SetCodePage(codePage) < 0) {
        error = "the report cannot print texts of code page " + std::to_string(codePage);
        return false;
    }
    f.title = p->CreatePFont(kFace, 24, PPRINT_FONT_BOLD);
    f.heading = p->CreatePFont(kFace, 14, PPRINT_FONT_BOLD);
    f.body = p->CreatePFont(kFace, 9, 0);
    f.bold = p->CreatePFont(kFace, 9, PPRINT_FONT_BOLD);
    f.small = p->CreatePFont(kFace, 7, 0);
    f.smallBold = p->CreatePFont(kFace, 8, PPRINT_FONT_BOLD);
    if (f.title > 0 && f.heading > 0 && f.body > 0 && f.bold > 0 && f.small > 0 && f.smallBold > 0)
        return true;
    error = std::string("the report's font ") + kFace + " cannot be found for code page " +
            std::to_string(codePage);
    return false;
}

// The report being written, with its fonts and tables: the header and
// footer producers take no context of their own.
struct Report {
    const ReportInput* input = nullptr;
    Fonts fonts;
    std::optional<ReportTable> devices;      // one layout for every room's table
    std::optional<ReportTable> bands;        // one for every octave-band table
    std::map<std::string, int> drawingPages; // of each product code
};
Report report;

const ReportLanguage& language() {
    return *report.input->language;
}

std::string text(int number) {
    return language().text(number);
}

// The date the report bears: the project's, else the day it is printed.
std::string reportDate() {
    const ProjectTitle& title = report.input->project->title;
    return title.date.text.empty() ? report.input->date : language().fromProject(title.date.text);
}

// "Page %d of %d" with the writer's page-number placeholders in place of
// the two numbers.
std::string pageOfPages() {
    std::string t = text(kTextPageOf);
    for (const char* placeholder : {"PP_CURRENT_PAGE_NUMBER", "PP_TOTAL_PAGES"})
        if (const size_t at = t.find("%d"); at != std::string::npos) t.replace(at, 2, placeholder);
    return t;
}

int header(PPrint* p) {
    PPrintSettingsHolder keep(p);
    p->SetFont(report.fonts.small);
    p->SetTextColor(kDarkBlue);
    // One line: a project name too long for it is cut short.
    const std::string page = pageOfPages();
    const int room = p->GetPrintableWidth() - p->GetTextWidth(page.c_str()) -
                     p->GetTextWidth(" ...") - kHeaderGap;
    const std::string title =
        text(kTextTitle) + " - " + language().fromProject(report.input->project->name);
    const std::vector<std::string> lines = wrapText(p, title, room, language().codePage());
    p->PrintText(0, 0, "%s%s", lines.front().c_str(), lines.size() > 1 ? " ..." : "");
    p->PrintText(p->GetTabCount(), PPRINT_TEXT_RIGHT, "%s", page.c_str());
    p->NewLine(1);
    printRule(p, kDarkBlue, 3);
    return p->GetLineHeight() + 20 + 40;
}

int footer(PPrint* p) {
    PPrintSettingsHolder keep(p);
    p->SetFont(report.fonts.small);
    p->SetTextColor(kGrey);
    printRule(p, kGrey, 2);
    p->PrintText(0, 0, "Velkora %s", VELKORA_VERSION);
    p->PrintText(p->GetTabCount(), PPRINT_TEXT_RIGHT, "%s", reportDate().c_str());
    p->NewLine(1);
    return p->GetLineHeight() + 20;
}

void singleTab(PPrint* p) {
    const int tabs[] = {0};
    p->SetTabTable(tabs, 1);
}

// Lines of `text` at `tab` across the rest of the printable width, each
// followed by a new line.
void printWrapped(PPrint* p, int tab, const std::string& text) {
    const int width = p->GetPrintableWidth() - p->GetTabPPU(tab);
    for (const std::string& line : wrapText(p, text, width, language().codePage())) {
        p->PrintText(tab, 0, "%s", line.c_str());
        p->NewLine(1);
    }
}

void heading(PPrint* p, const std::string& title) {
    p->SetFont(report.fonts.heading);
    p->SetTextColor(kDarkBlue);
    singleTab(p);
    printWrapped(p, 0, title);
    p->SetTextColor(0);
    p->NewLine(1);
}

// ---- rows of the tables ----

// The fonts of the report's tables, with `body` for their rows.
ReportTableFonts tableFonts(int body) {
    return {report.fonts.smallBold, report.fonts.small, body, language().codePage()};
}

const std::vector<DeviceSelection>& rows() {
    return *report.input->rows;
}

ReportTable deviceTable(PPrint* p) {
    std::vector<std::vector<std::string>> all;
    ReportNotes notes; // the widths only
    for (const DeviceSelection& row : rows())
        all.push_back(deviceRow(row, language(), notes));
    return ReportTable(p, deviceColumns(language()), tableFonts(report.fonts.body), all);
}

std::vector<std::string> bandRow(const DeviceSelection& row) {
    std::vector<std::string> cells{"Lw"};
    for (float lw : row.point.lw)
        cells.push_back(language().number(lw, 0));
    cells.push_back(language().number(row.point.lwa, 1));
    cells.push_back(language().number(row.point.lpa, 1));
    return cells;
}

ReportTable bandTable(PPrint* p) {
    std::vector<ReportColumn> columns{
        {text(kTextOctaveBand) + " [" + text(kTextUnitFrequency) + "]", "", false}};
    for (int hz : kBandHz)
        columns.push_back({std::to_string(hz), text(kTextUnitLevel)});
    columns.push_back({"LwA", text(kTextUnitLevelA)});
    columns.push_back({"LpA", text(kTextUnitLevelA)});
    std::vector<std::vector<std::string>> all;
    for (const DeviceSelection& row : rows())
        if (row.point.lw_result == 0) all.push_back(bandRow(row));
    return ReportTable(p, columns, tableFonts(report.fonts.body), all);
}

// ---- the title page and the summary ----

struct RoomSummary {
    std::string name;
    int supplies = 0, exhausts = 0;
    double supplyFlow = 0, exhaustFlow = 0;
    // Devices whose flow is not in the l/s totals (rated by velocity, no area).
    bool supplyMissing = false, exhaustMissing = false;
};

std::vector<RoomSummary> roomSummaries() {
    std::vector<RoomSummary> rooms;
    for (const DemoRoom& room : report.input->project->rooms)
        rooms.push_back({language().fromProject(room.name)});
    for (const DeviceSelection& row : rows()) {
        if (row.roomIndex >= rooms.size()) continue;
        RoomSummary& room = rooms[row.roomIndex];
        (row.device.supply ? room.supplies : room.exhausts) += row.device.quantity;
        if (const std::optional<double> flow = row.totalVolumeFlow())
            (row.device.supply ? room.supplyFlow : room.exhaustFlow) += *flow;
        else
            (row.device.supply ? room.supplyMissing : room.exhaustMissing) = true;
    }
    return rooms;
}

// The title block an engineer signs: project, its number and revision, the
// date, who prepared and who checked it, between rules; then the counts.
void titleBlock(PPrint* p, size_t roomCount) {
    const DemoProject& project = *report.input->project;
    p->NewLine(4);
    p->SetFont(report.fonts.title);
    p->SetTextColor(kDarkBlue);
    singleTab(p);
    p->PrintText(0, 0, "%s", text(kTextTitle).c_str());
    p->NewLine(2);
    p->SetTextColor(0);
    int devices = 0;
    for (const DeviceSelection& row : rows())
        devices += row.device.quantity;
    const ProjectTitle& t = project.title;
    const std::pair<int, std::string> lines[] = {
        {kTextProject, language().fromProject(project.name)},
        {kTextProjectNumber, language().fromProject(t.number.text)},
        {kTextRevision, language().fromProject(t.revision.text)},
        {kTextDate, reportDate()},
        {kTextPreparedBy, language().fromProject(t.prepared.text)},
        {kTextCheckedBy, language().fromProject(t.checked.text)},
        {kTextRooms, std::to_string(roomCount)},
        {kTextDevices, std::to_string(devices)},
    };
    const int tabs[] = {0, 450};
    for (const auto& [label, value] : lines) {
        if (label == kTextProject || label == kTextRooms) printRule(p, 0, 2);
        p->SetTabTable(tabs, 2);
        p->SetFont(report.fonts.bold);
        p->PrintText(0, 0, "%s", text(label).c_str());
        p->SetFont(report.fonts.body);
        printWrapped(p, 1, value);
    }
    p->NewLine(2);
}

void summary(PPrint* p) {
    const std::vector<RoomSummary> rooms = roomSummaries();
    titleBlock(p, rooms.size());
    heading(p, text(kTextSummary));
    const ReportLanguage& l = language();
    RoomSummary total{text(kTextTotal)};
    std::vector<std::vector<std::string>> table;
    ReportNotes notes;
    const auto flowCell = [&](double flow, bool missing) {
        const std::string cell = l.number(flow, 1);
        return missing ? notes.marked(cell, text(kTextNoVolumeFlow)) : cell;
    };
    const auto cells = [&](const RoomSummary& r) {
        return std::vector<std::string>{
            r.name, std::to_string(r.supplies), std::to_string(r.exhausts),
            flowCell(r.supplyFlow, r.supplyMissing), flowCell(r.exhaustFlow, r.exhaustMissing)};
    };
    for (const RoomSummary& r : rooms) {
        table.push_back(cells(r));
        total.supplies += r.supplies;
        total.exhausts += r.exhausts;
        total.supplyFlow += r.supplyFlow;
        total.exhaustFlow += r.exhaustFlow;
        total.supplyMissing |= r.supplyMissing;
        total.exhaustMissing |= r.exhaustMissing;
    }
    const std::string flow = text(kTextUnitFlow);
    const ReportTable summaryTable(p,
                                   {{text(kTextRoom), "", false},
                                    {text(kTextSupplyDevices), ""},
                                    {text(kTextExhaustDevices), ""},
                                    {text(kTextSupplyFlow), flow},
                                    {text(kTextExhaustFlow), flow}},
                                   tableFonts(report.fonts.body), table);
    summaryTable.printHeading(p);
    for (const auto& row : table)
        summaryTable.printRow(p, row);
    printRule(p, 0, 2);
    summaryTable.printRow(p, cells(total));
    notes.print(p, report.fonts.small, l.codePage());
    p->NewLine(1);
    // What holds for every page: the symbols and the room attenuation.
    p->SetFont(report.fonts.small);
    p->SetTextColor(kGrey);
    singleTab(p);
    // The attenuation of the devices' data; a room that gives its own
    // absorption states its attenuation on its page.
    const std::string attenuation =
        l.format(kTextRoomAttenuation, {l.number(PFlowData().GetRoomDamp(), 1)});
    for (const std::string& note :
         {text(kTextLwA), attenuation, text(kTextLwPerBand), text(kTextLpA10), text(kTextThrowL02)})
        printWrapped(p, 0, note);
    p->SetTextColor(0);
}

// ---- the bill of materials ----

void billPage(PPrint* p) {
    p->NewPage();
    heading(p, text(kTextBillOfMaterials));
    std::vector<std::vector<std::string>> table;
    for (const BillLine& line : billOfMaterials(rows()))
        table.push_back(
            {line.code, language().fromCatalogue(line.description), std::to_string(line.quantity)});
    const ReportTable bill(p,
                           {{text(kTextProductCode), "", false},
                            {text(kTextDescription), "", false},
                            {text(kTextQuantity), ""}},
                           tableFonts(report.fonts.body), table);
    bill.printHeading(p);
    for (const auto& row : table)
        bill.printRow(p, row);
    printRule(p, 0, 2);
}

// ---- product drawings ----

bool productDrawings(PPrint* p, std::string& error) {
    for (const ProductSheet& sheet : *report.input->products) {
        p->NewPage();
        report.drawingPages[sheet.code] = p->GetPageNumber();
        const auto row = std::find_if(rows().begin(), rows().end(), [&](const DeviceSelection& r) {
            return r.device.code == sheet.code;
        });
        heading(p, sheet.code + "  " + language().fromCatalogue(row->description));
        p->SetFont(report.fonts.small);
        p->SetTextColor(kGrey);
        p->PrintText(0, 0, "%s", text(kTextProductDrawing).c_str());
        p->SetTextColor(0);
        p->NewLine(2);
        if (!printProductDrawing(p, sheet.shape)) {
            error = "cannot draw the product drawing of " + sheet.code;
            return false;
        }
    }
    return true;
}

// ---- a room ----

// A device's caption, octave-band table and diagrams, kept together on a
// page.
bool deviceSection(PPrint* p, const DeviceSelection& row, std::string& error) {
    p->SetFont(report.fonts.body);
    const int line = p->GetLineHeight();
    if (p->GetLinesLeft() * line < kDiagramRowHeight + (8 + choiceLines(row)) * line) p->NewPage();
    p->NewLine(1);
    singleTab(p);
    p->SetFont(report.fonts.bold);
    // Tag, kind, code and description: what the room's table row stands for.
    printWrapped(p, 0,
                 language().fromProject(row.tag) + "  " +
                     text(row.device.supply ? kTextSupply : kTextExhaust) + "  " + row.device.code +
                     "  " + language().fromCatalogue(row.description));
    if (const auto page = report.drawingPages.find(row.device.code);
        page != report.drawingPages.end()) {
        const std::string reference =
            language().format(kTextProductDrawingPage, {std::to_string(page->second)});
        p->SetFont(report.fonts.small);
        p->SetTextColor(kGrey);
        p->PrintText(0, 0, "%s", reference.c_str());
        p->SetTextColor(0);
        p->NewLine(1);
    }
    if (row.choice) printChoice(p, row, language(), tableFonts(report.fonts.small));
    if (row.point.lw_result == 0) {
        report.bands->printHeading(p);
        report.bands->printRow(p, bandRow(row));
    }
    p->NewLine(1);
    return printDiagrams(p, report.input->hTech, row, language(), error);
}

bool roomSection(PPrint* p, const DemoRoom& room, size_t first, size_t end, std::string& error) {
    p->NewPage();
    heading(p, text(kTextRoom) + ": " + language().fromProject(room.name));
    report.devices->printHeading(p);
    ReportNotes notes;
    for (size_t i = first; i < end; ++i)
        report.devices->printRow(p, deviceRow(rows()[i], language(), notes));
    printRule(p, 0, 2);
    notes.print(p, report.fonts.small, language().codePage());
    const std::span<const DeviceSelection> devices(rows().data() + first, end - first);
    if (const std::optional<RoomSound> sound = roomSound(devices)) {
        p->NewLine(1);
        printRoomSound(p, *sound, room.acoustics, language(), tableFonts(report.fonts.body));
    }
    for (size_t i = first; i < end; ++i)
        if (!deviceSection(p, rows()[i], error)) return false;
    return true;
}

} // namespace

bool reportCanPrint(int codePage, bool rtf, std::string& error) {
    std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
    std::unique_ptr<PPrint> p(out ? PPrint::Get(PPRINTER_PDF, out.get()) : nullptr);
    std::unique_ptr<PPrint> r(out && rtf ? PPrint::Get(PPRINTER_RTF, out.get()) : nullptr);
    Fonts fonts;
    return p && createFonts(p.get(), codePage, fonts, error) &&
           (!rtf || (r && createFonts(r.get(), codePage, fonts, error)));
}

int writeSelectionReport(const std::string& path, const ReportInput& input, bool rtf,
                         std::string& error) {
    // The document is built in memory and written whole by Flush, so a
    // failure leaves an older report as it was.
    std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
    if (!out || out->Open(path.c_str(), STORAGE_IO_OPEN_CREATE) != 0) {
        error = "cannot create " + path;
        return -1;
    }
    report.input = &input;
    std::unique_ptr<PPrint> p(PPrint::Get(rtf ? PPRINTER_RTF : PPRINTER_PDF, out.get()));
    p->SetPaper(4, 1);
    p->SetMargins(200, 200, 150, 150);
    if (!createFonts(p.get(), input.language->codePage(), report.fonts, error)) return -1;
    report.devices.emplace(deviceTable(p.get()));
    report.bands.emplace(bandTable(p.get()));
    singleTab(p.get());
    p->SetHeader(header);
    p->SetFooter(footer);
    p->NewPage();
    summary(p.get());
    billPage(p.get());
    report.drawingPages.clear();
    if (!productDrawings(p.get(), error)) return -1;
    // The rows come in room order.
    size_t first = 0;
    const std::vector<DemoRoom>& rooms = input.project->rooms;
    for (size_t room = 0; room < rooms.size(); ++room) {
        size_t end = first;
        while (end < rows().size() && rows()[end].roomIndex == room)
            ++end;
        if (!roomSection(p.get(), rooms[room], first, end, error)) return -1;
        if (input.roomDone) input.roomDone(room + 1, rooms.size(), p->GetPageNumber());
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
