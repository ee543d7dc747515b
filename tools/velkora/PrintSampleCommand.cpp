// velkora print-sample: writes a sample report of several pages through the
// PDF or the RTF writer, as the file's extension says: header and footer with page numbers, a
// tabbed table that runs over a page break, texts in several code pages, an image and a drawing.
#include "Command.h"
#include "OptionChecks.h"
#include "OutputFile.h"
#include "ReportRule.h"

#include "velkora/CodePages.h"
#include "velkora/DeviceContexts.h"
#include "velkora/Drawing.h"
#include "velkora/PDebug.h"
#include "velkora/PPrint.h"
#include "velkora/StorageIO.h"

#include <cmath>
#include <iostream>
#include <memory>
#include <string>
#include <strings.h>

namespace velkora::cli {
namespace {

constexpr uint32_t kDarkBlue = 0x7F3F00; // 0x00BBGGRR
constexpr uint32_t kGrey = 0x808080;
constexpr uint32_t kLightBlue = 0xF5E6D2;
constexpr uint32_t kRed = 0x2020C0;

struct SampleFonts {
    int heading = 0; // standard font, by name
    int title = 0;
    int body = 0;
    int bold = 0;
    int small = 0;
};
SampleFonts fonts;
const char* writerName = "PDF";

// A rule across the printable width, as a drawing of its own line.
int header(PPrint* p) {
    PPrintSettingsHolder keep(p);
    p->SetFont(fonts.heading);
    p->SetTextColor(kDarkBlue);
    p->PrintText(0, 0, "Velkora - air device selection");
    p->PrintText(p->GetTabCount(), PPRINT_TEXT_RIGHT,
                 "Page PP_CURRENT_PAGE_NUMBER of PP_TOTAL_PAGES");
    p->NewLine(1);
    printRule(p, kDarkBlue, 4);
    return p->GetLineHeight() + 20 + 40;
}

int footer(PPrint* p) {
    PPrintSettingsHolder keep(p);
    p->SetFont(fonts.small);
    p->SetTextColor(kGrey);
    printRule(p, kGrey, 2);
    p->PrintText(0, 0, "Printed by libvelkora's %s writer", writerName);
    p->PrintText(p->GetTabCount(), PPRINT_TEXT_RIGHT, "PP_CURRENT_PAGE_NUMBER / PP_TOTAL_PAGES");
    p->NewLine(1);
    return p->GetLineHeight() + 20;
}

// A section heading, on a new page when what follows it (`keep` units)
// would not fit below it.
void heading(PPrint* p, const char* text, int keep) {
    p->SetFont(fonts.title);
    if (p->GetLinesLeft() * p->GetLineHeight() < 2 * p->GetLineHeight() + keep)
        p->NewPage();
    else
        p->NewLine(1);
    p->SetTextColor(kDarkBlue);
    p->PrintText(0, 0, "%s", text);
    p->NewLine(1);
    p->SetFont(fonts.body);
    p->SetTextColor(0);
}

void put16(std::string& s, int v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}

// A fan chart as a 24-bit BMP: a colour field with three curves.
std::string fanChartBmp(int width, int height) {
    const int stride = (width * 3 + 3) / 4 * 4;
    std::string bmp = "BM";
    const int header[] = {54 + stride * height, 0, 54, 40, width, height};
    for (int v : header) {
        put16(bmp, v & 0xFFFF);
        put16(bmp, (v >> 16) & 0xFFFF);
    }
    put16(bmp, 1);
    put16(bmp, 24);
    const int rest[] = {0, stride * height, 2835, 2835, 0, 0};
    for (int v : rest) {
        put16(bmp, v & 0xFFFF);
        put16(bmp, (v >> 16) & 0xFFFF);
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int r = 230 - y / 2, g = 240 - x / 4, b = 255;
            for (int curve = 1; curve <= 3; ++curve) {
                const double cy = height * (0.3 * curve) * (1.0 - std::pow(double(x) / width, 2));
                if (std::abs(y - cy) < 1.5) r = 200, g = 30 * curve, b = 40;
            }
            bmp += static_cast<char>(b);
            bmp += static_cast<char>(g);
            bmp += static_cast<char>(r);
        }
        bmp.append(static_cast<size_t>(stride - width * 3), '\0');
    }
    return bmp;
}

// Sound power per octave band as a placeable Windows metafile.
std::string soundBarsMetafile() {
    using namespace gdi;
    const OwnedDC dc = CreateMetaFileDC({1000, 1000, 96, 96, 24, DT_METAFILE});
    SetMapMode(dc.get(), MM_ANISOTROPIC);
    SetWindowExtEx(dc.get(), 800, 500);
    const int levels[] = {62, 58, 55, 51, 46, 40, 33, 27};
    const HBRUSH bar = CreateSolidBrush(RGB(0, 90, 170));
    const HPEN axis = CreatePen(PS_SOLID, 4, RGB(0, 0, 0));
    SelectObject(dc.get(), bar);
    SelectObject(dc.get(), GetStockObject(NULL_PEN));
    for (int band = 0; band < 8; ++band)
        Rectangle(dc.get(), 60 + band * 90, 470 - levels[band] * 6, 130 + band * 90, 470);
    SelectObject(dc.get(), axis);
    MoveToEx(dc.get(), 40, 20);
    LineTo(dc.get(), 40, 470);
    LineTo(dc.get(), 790, 470);
    SelectObject(dc.get(), GetStockObject(BLACK_PEN));
    SelectObject(dc.get(), GetStockObject(WHITE_BRUSH));
    DeleteObject(bar);
    DeleteObject(axis);
    const RECT box{0, 0, 800, 500};
    const auto bytes = CloseMetaFile(dc.get(), &box, 1440);
    return std::string(bytes.begin(), bytes.end());
}

// An image source: a memory stream (never written to the disk) whose name
// tells its format.
std::unique_ptr<StorageIO> imageStream(const char* name, const std::string& bytes) {
    std::unique_ptr<StorageIO> image(StorageIO::Get(STORAGE_IO_MEMORY));
    image->Open(name, STORAGE_IO_OPEN_MODE(STORAGE_IO_OPEN_CREATE | STORAGE_IO_OPEN_CRLF));
    image->Write(bytes.data(), static_cast<unsigned>(bytes.size()));
    image->Seek(0, STORAGE_IO_SEEK_SET);
    return image;
}

void deviceTable(PPrint* p) {
    heading(p, "Selected air devices", 300);
    // Device, airflow (right), pressure (decimal), its heading (right),
    // sound (right), room.
    const int tabs[] = {0, 700, 930, 1020, 1300, 1400};
    p->SetTabTable(tabs, 6);
    p->SetFont(fonts.bold);
    p->PrintText(0, 0, "Device");
    p->PrintText(1, PPRINT_TEXT_RIGHT, "Airflow m3/h");
    p->PrintText(3, PPRINT_TEXT_RIGHT, "Pressure Pa");
    p->PrintText(4, PPRINT_TEXT_RIGHT, "Sound dB(A)");
    p->PrintText(5, 0, "Room");
    p->NewLine(1);
    printRule(p, 0, 2);
    p->SetFont(fonts.body);
    const char* kinds[] = {"Ceiling diffuser", "Swirl diffuser",    "Linear slot",
                           "Wall grille",      "Displacement unit", "Exhaust valve"};
    for (int row = 0; row < 110; ++row) {
        const int size = 100 + 25 * (row % 8);
        const double flow = 40.0 + row * 13.5;
        const double pressure = 12.0 + 0.00042 * flow * flow;
        const int sound = 18 + static_cast<int>(10 * std::log10(flow));
        p->SetTextColor(sound >= 48 ? kRed : 0);
        p->PrintText(0, 0, "VK-%03d %s %d", row + 1, kinds[row % 6], size);
        p->PrintText(1, PPRINT_TEXT_RIGHT, "%.1f", flow);
        p->PrintText(2, PPRINT_TEXT_DECIMAL, "%.2f", pressure);
        p->PrintText(4, PPRINT_TEXT_RIGHT, "%d", sound);
        p->PrintText(5, 0, "%d.%02d", 1 + row / 12, 1 + row % 12);
        p->NewLine(1);
    }
    p->SetTextColor(0);
}

void codePageTexts(PPrint* p) {
    heading(p, "Texts in several code pages", 300);
    const int tabs[] = {0, 480};
    p->SetTabTable(tabs, 2);
    struct Sample {
        int codePage;
        const char* language;
        const wchar_t* text;
    };
    const Sample samples[] = {
        {1252, "Western (1252)", L"Déjà vu: façade, Grüße, señor, smørrebrød"},
        {1250, "Central European (1250)", L"Příliš žluťoučký kůň úpěl ďábelské ódy"},
        {1251, "Cyrillic (1251)", L"Съешь же ещё этих мягких французских булок"},
        {1253, "Greek (1253)", L"Ξεσκεπάζω την ψυχοφθόρα βδελυγμία"},
        {1254, "Turkish (1254)", L"Pijamalı hasta yağız şoföre çabucak güvendi"},
        {1257, "Baltic (1257)", L"Įlinkdama fechtuotojo špaga sublykčiojusi"},
        {932, "Japanese (932)", L"製品選定: 風量 100 L/s、圧力損失 24.5 Pa"},
        {936, "Simplified Chinese (936)", L"产品选型：风量 100 L/s，压力损失 24.5 Pa"},
        {949, "Korean (949)", L"제품 선정: 풍량 100 L/s, 압력 손실 24.5 Pa"},
        {950, "Traditional Chinese (950)", L"產品選型：風量 100 L/s，壓力損失 24.5 Pa"},
    };
    for (const auto& s : samples) {
        p->SetFont(fonts.bold);
        p->PrintText(0, 0, "%s", s.language);
        p->SetCodePage(s.codePage);
        p->SetFont(p->CreatePFont("Arial", 10, 0));
        p->PrintText(1, 0, "%s", fromWide(s.text, s.codePage).c_str());
        p->SetCodePage(1252);
        p->NewLine(1);
    }
}

void pictures(PPrint* p, StorageIO* image, StorageIO* metafile) {
    heading(p, "An image in colour and in grey, and a metafile", 340);
    const int tabs[] = {0, 570, 1140};
    p->SetTabTable(tabs, 3);
    p->PrintImage(0, image, 540, 340, 0);
    p->PrintImage(1, image, 540, 340, 1);
    p->PrintImage(2, metafile, 540, 340, 0);
    p->NewLine(1);
}

void drawing(PPrint* p, StorageIO* image) {
    heading(p, "A drawing: duct run with two fans", 900);
    const int w = p->GetPrintableWidth(), h = 900;
    p->StartDrawing(0, w, h);
    p->SetColor(kGrey);
    p->SetFillColor(kLightBlue);
    const PPrintPoint frame[] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
    p->DrawPolygon(frame, 4);
    p->SetLineStyle(2);
    for (int x = 100; x < w; x += 200)
        p->DrawLine(x, 0, x, h);
    p->SetLineStyle(0);
    p->SetColor(kDarkBlue);
    p->SetLineWidth(8);
    const PPrintPoint duct[] = {{150, 700}, {600, 700}, {600, 300}, {1200, 300}, {1500, 150}};
    p->DrawPolyline(duct, 5);
    p->SetLineWidth(3);
    p->SetFillColor(0xFFFFFF);
    p->DrawCircle(600, 500, 80);
    p->DrawCircle(1200, 300, 80);
    const PPrintPoint outlet[] = {{1450, 100}, {1600, 100}, {1600, 220}, {1450, 220}};
    p->SetFillColor(kRed);
    p->DrawPolygon(outlet, 4);
    p->SetFont(fonts.small);
    p->DrawText(700, 520, 0, "Fan 1");
    p->DrawText(1300, 400, 0, "Fan 2");
    p->DrawText(1525, 250, PPRINT_TEXT_CENTER, "Outlet");
    p->DrawText(40, 800, PPRINT_TEXT_VERTICAL, "Supply air");
    p->DrawText(300, 850, 0, 150, "Rising run");
    p->DrawImage(200, 80, image, 320, 200, 0);
    p->StopDrawing();
    p->NewLine(1);
}

// ".rtf" in any case gives RTF; every other name (".pdf", none) PDF.
PPrinterType writerFor(const std::string& path) {
    const size_t dot = path.find_last_of('.');
    const bool rtf = dot != std::string::npos && strcasecmp(path.c_str() + dot, ".rtf") == 0;
    return rtf ? PPRINTER_RTF : PPRINTER_PDF;
}

void writePrintSample(const std::string& path) {
    PDebug::SetLogMode(PDBG_SILENT, PDBG_SILENT, PDBG_SILENT, PDBG_SILENT);
    // The report is made in memory (a stream that never touches the disk)
    // and written whole at the end.
    std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
    if (!out || out->Open("print-sample",
                          STORAGE_IO_OPEN_MODE(STORAGE_IO_OPEN_CREATE | STORAGE_IO_OPEN_CRLF)) != 0)
        fail("cannot make the report in memory");
    const auto image = imageStream("fan-chart.bmp", fanChartBmp(240, 150));
    const auto metafile = imageStream("sound-bands.wmf", soundBarsMetafile());

    const PPrinterType type = writerFor(path);
    writerName = type == PPRINTER_RTF ? "RTF" : "PDF";
    std::unique_ptr<PPrint> p(PPrint::Get(type, out.get()));
    p->SetPaper(4, 1);
    p->SetMargins(200, 200, 150, 150);
    fonts.heading = p->CreatePFont("Helvetica", 10, 1);
    fonts.title = p->CreatePFont("Arial", 16, 1);
    fonts.body = p->CreatePFont("Arial", 10, 0);
    fonts.bold = p->CreatePFont("Arial", 10, 1);
    fonts.small = p->CreatePFont("Arial", 8, 0);
    if (fonts.heading < 0 || fonts.title < 0 || fonts.body < 0 || fonts.bold < 0 || fonts.small < 0)
        fail("the report fonts cannot be found");
    const int tabs[] = {0};
    p->SetTabTable(tabs, 1);
    p->SetHeader(header);
    p->SetFooter(footer);
    p->NewPage();
    p->SetFont(fonts.body);
    deviceTable(p.get());
    codePageTexts(p.get());
    pictures(p.get(), image.get(), metafile.get());
    drawing(p.get(), image.get());
    if (p->Print() != 0) fail("cannot print the report");
    Outputs outputs;
    outputs.add(path, out->GetData(), static_cast<size_t>(out->Size()));
    outputs.commit(false);
    // An RTF reader breaks the pages itself: their number is its own.
    outputs.messages() << "wrote "
                       << (isStandardOutput(path) ? "the report to standard output" : path);
    if (type == PPRINTER_PDF) outputs.messages() << ": " << p->GetPageNumber() << " pages";
    outputs.messages() << "\n";
}

const CommandRegistration printSampleCommand([](CLI::App& app) {
    static std::string path;
    auto* cmd = app.add_subcommand(
        "print-sample", "Write a sample report (tables, code pages, image, drawing) as PDF or RTF");
    cmd->add_option("OUT", path,
                    "The file to write: RTF when its name ends in .rtf, else PDF (- for standard "
                    "output, PDF)")
        ->required()
        ->check(writesFormat({".pdf", ".rtf"}));
    cmd->callback([] { writePrintSample(path); });
});

} // namespace
} // namespace velkora::cli
