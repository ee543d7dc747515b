// velkora dxf-sample: writes a sample DXF drawing through PDxf: a ceiling
// diffuser in top and side view with dimensions, a room plan with the outlet
// symbol (a block with attribute definitions) inserted four times, several
// layers and linetypes, and extended data on the outline and on each outlet.
#include "Command.h"
#include "OutputFile.h"

#include "velkora/PDebug.h"
#include "velkora/PDxf.h"
#include "velkora/StorageIO.h"

#include <memory>
#include <string>

namespace velkora::cli {
namespace {

constexpr short kByLayer = 256;
constexpr double kTextHeight = 12;
constexpr double kArrow = 10; // arrowhead length

void line(PDxf& d, const char* layer, double x1, double y1, double x2, double y2,
          const char* linetype = nullptr) {
    d.Line(layer, x1, y1, 0, x2, y2, 0, 0, 0, 1, linetype, kByLayer, 0);
}

// hJustify 0 is left, 1 centred on (x, y).
void text(PDxf& d, const char* layer, double x, double y, double height, const char* content,
          short hJustify = 0, double rotation = 0) {
    d.Text(layer, x, y, 0, height, content, hJustify, x, y, 0, 0, 0, 0, 0, 1, nullptr, kByLayer, 0,
           1.0, rotation, 0, "ISO");
}

void rectangle(PDxf& d, const char* layer, double x1, double y1, double x2, double y2) {
    d.Begin_Polyline(layer, true, 0, 0, 0, 0, 0, 1, nullptr, kByLayer, 0, 0, false);
    const double corners[4][2] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
    for (const auto& c : corners)
        d.Vertex(layer, c[0], c[1], 0, 0, 0, nullptr, kByLayer, false);
    d.End_Polyline();
}

// A filled arrowhead with its tip at (x, y), pointing along (dx, dy).
void arrow(PDxf& d, double x, double y, double dx, double dy) {
    const double bx = x - dx * kArrow, by = y - dy * kArrow;
    const double px = -dy * kArrow / 4, py = dx * kArrow / 4;
    d.Solid("DIMENSION", x, y, 0, bx + px, by + py, 0, bx - px, by - py, 0, bx - px, by - py, 0, 0,
            0, 1, nullptr, kByLayer, 0);
}

// A dimension between two points of a horizontal (vertical = false) or
// vertical distance, its line `offset` away from the measured edge and its
// label at `labelAt` of its length.
void dimension(PDxf& d, double x1, double y1, double x2, double y2, double offset, bool vertical,
               const char* label, double labelAt = 0.5) {
    const double gap = offset > 0 ? 4 : -4, over = offset > 0 ? 6 : -6;
    if (vertical) {
        const double x = x1 + offset;
        line(d, "DIMENSION", x1 + gap, y1, x + over, y1);
        line(d, "DIMENSION", x2 + gap, y2, x + over, y2);
        line(d, "DIMENSION", x, y1, x, y2);
        arrow(d, x, y1, 0, -1);
        arrow(d, x, y2, 0, 1);
        text(d, "DIMENSION", x - 4, y1 + (y2 - y1) * labelAt, kTextHeight, label, 1, 90);
    } else {
        const double y = y1 + offset;
        line(d, "DIMENSION", x1, y1 + gap, x1, y + over);
        line(d, "DIMENSION", x2, y2 + gap, x2, y + over);
        line(d, "DIMENSION", x1, y, x2, y);
        arrow(d, x1, y, -1, 0);
        arrow(d, x2, y, 1, 0);
        text(d, "DIMENSION", x1 + (x2 - x1) * labelAt, y + 4, kTextHeight, label, 1);
    }
}

void declare(PDxf& d) {
    d.SetExtents(-150, -160, 0, 1560, 1800, 0);
    d.SetActiveViewport(705, 820, 2000, 1.5);
    d.Add_Style("STANDARD", 0, "txt", 1.0, 0, 0, "");
    d.Add_Style("ISO", 0, "isocp", 1.0, 0, 0, "");
    const double airflow[] = {20, -5, 3, -5};
    d.Add_LineType("AIRFLOW", "Air flow ____ _ ____ _ ____ _", 4, airflow);
    const struct {
        const char* name;
        short color;
        const char* linetype;
    } layers[] = {{"OUTLINE", 7, nullptr},   {"HIDDEN", 8, nullptr},   {"CENTER", 1, nullptr},
                  {"DIMENSION", 3, nullptr}, {"TEXT", 7, nullptr},     {"ROOM", 8, nullptr},
                  {"SYMBOLS", 5, nullptr},   {"AIRFLOW", 4, "AIRFLOW"}};
    for (const auto& layer : layers)
        d.Add_Layer(layer.name, layer.color, layer.linetype);
}

// Top view of a 595 x 595 face with three louvre rings and a neck of 248.
void topView(PDxf& d) {
    rectangle(d, "OUTLINE", 0, 0, 595, 595);
    d.XDataBegin("VELKORA", nullptr);
    d.XDataAdd(1000, "VKQ-600-250");
    d.XDataAdd(1000, "ceiling diffuser, square face");
    d.XDataAdd(1040, "595.0");
    d.XDataAdd(1070, "250");
    d.XDataEnd();
    for (double inset : {45.0, 90.0, 135.0})
        rectangle(d, "OUTLINE", inset, inset, 595 - inset, 595 - inset);
    for (double corner : {0.0, 595.0}) {
        line(d, "OUTLINE", 45, corner == 0 ? 45 : 550, 135, corner == 0 ? 135 : 460);
        line(d, "OUTLINE", 550, corner == 0 ? 45 : 550, 460, corner == 0 ? 135 : 460);
    }
    d.Circle("HIDDEN", 297.5, 297.5, 0, 124, 0, 0, 1, "HIDDEN2", kByLayer, 0);
    line(d, "CENTER", -25, 297.5, 620, 297.5, "CENTER2");
    line(d, "CENTER", 297.5, -25, 297.5, 620, "CENTER2");
    dimension(d, 0, 0, 595, 0, -55, false, "595");
    dimension(d, 0, 0, 0, 595, -55, true, "595");
    // The label beside the centre line that crosses the dimension.
    dimension(d, 173.5, 297.5, 421.5, 297.5, 140, false, "%%c248", 0.75);
    text(d, "TEXT", 297.5, -120, 16, "Top view", 1);
}

// Side view: face plate, plenum box and neck.
void sideView(PDxf& d) {
    rectangle(d, "OUTLINE", 800, 0, 1395, 15);
    rectangle(d, "OUTLINE", 835, 15, 1360, 300);
    rectangle(d, "OUTLINE", 973.5, 300, 1221.5, 380);
    line(d, "CENTER", 1097.5, -25, 1097.5, 405, "CENTER2");
    dimension(d, 1395, 0, 1221.5, 380, 60, true, "380");
    dimension(d, 1360, 15, 1360, 300, 25, true, "285");
    dimension(d, 973.5, 380, 1221.5, 380, 40, false, "%%c248", 0.75);
    dimension(d, 800, 0, 1395, 0, -55, false, "595");
    text(d, "TEXT", 1097.5, -120, 16, "Side view", 1);
}

// The outlet symbol: a square with its diagonals and the neck, the product
// code shown by every insert and the air flow kept invisible.
void outletBlock(PDxf& d) {
    d.Begin_Block("OUTLET", "0", 0, 0, 0);
    rectangle(d, "SYMBOLS", -60, -60, 60, 60);
    line(d, "SYMBOLS", -60, -60, 60, 60);
    line(d, "SYMBOLS", -60, 60, 60, -60);
    d.Circle("SYMBOLS", 0, 0, 0, 25, 0, 0, 1, nullptr, kByLayer, 0);
    d.Attdef("SYMBOLS", -60, -85, 0, "VKQ-600-250", "Product code", "TYPE", 16, 2);
    d.Attdef("SYMBOLS", -60, -110, 0, "100 l/s", "Air flow", "FLOW", 16, 1 | 8);
    d.End_Block();
}

// A room with a door and four outlets, each carrying its selection data.
void roomPlan(PDxf& d) {
    rectangle(d, "ROOM", 0, 800, 1500, 1700);
    line(d, "ROOM", 1200, 800, 1200, 700);
    d.Arc("ROOM", 1200, 800, 0, 100, 270, 360, 0, 0, 1, nullptr, kByLayer, 0);
    text(d, "TEXT", 0, 1730, 20, "Office 1.01: four supply outlets, 100 l/s each");
    const double outlets[4][2] = {{375, 1025}, {1125, 1025}, {375, 1475}, {1125, 1475}};
    for (int i = 0; i < 4; ++i) {
        const double x = outlets[i][0], y = outlets[i][1];
        d.Circle("AIRFLOW", x, y, 0, 190, 0, 0, 1, "AIRFLOW", kByLayer, 0);
        d.Insert("SYMBOLS", "OUTLET", x, y, 0, 0, 0, 1, 1, 1, 1, 0, 1, 1, 0, 0, nullptr, kByLayer);
        const std::string position = std::to_string(i + 1);
        d.XDataBegin("VELKORA", "1000\r\nVKQ-600-250\r\n");
        d.XDataAdd(1070, position.c_str());
        d.XDataAdd(1040, "100.0");
        d.XDataAdd(1002, "{");
        d.XDataAdd(1000, "Office 1.01");
        d.XDataAdd(1010, std::to_string(x).c_str());
        d.XDataAdd(1020, std::to_string(y).c_str());
        d.XDataAdd(1030, "2700.0");
        d.XDataAdd(1002, "}");
        d.XDataEnd();
        text(d, "TEXT", x, y - 100, 16, ("Outlet " + position + ": 100 l/s").c_str(), 1);
    }
}

void writeDxfSample(const std::string& path) {
    PDebug::SetLogMode(PDBG_SILENT, PDBG_SILENT, PDBG_SILENT, PDBG_SILENT);
    std::unique_ptr<PDxf> dxf(PDxf::Get());
    if (!dxf) fail("cannot make a DXF writer");
    declare(*dxf);
    topView(*dxf);
    sideView(*dxf);
    outletBlock(*dxf);
    roomPlan(*dxf);
    text(*dxf, "TEXT", 0, 650, 25, "Ceiling diffuser VKQ-600-250 (dimensions in mm)");

    // In memory first: a failure leaves no part of a file behind.
    std::unique_ptr<StorageIO> content(StorageIO::Get(STORAGE_IO_MEMORY));
    if (!content ||
        content->Open("dxf-sample",
                      STORAGE_IO_OPEN_MODE(STORAGE_IO_OPEN_CREATE | STORAGE_IO_OPEN_CRLF)) != 0 ||
        dxf->Write(content.get()) != 0)
        fail("cannot write the drawing");
    writeOutputFile(path, content->GetData(), size_t(content->Size()));
}

const CommandRegistration dxfSampleCommand([](CLI::App& app) {
    static std::string path;
    auto* cmd = app.add_subcommand(
        "dxf-sample", "Write a sample DXF drawing: a product with dimensions, layers, linetypes, "
                      "blocks with attributes, extended data");
    cmd->add_option("OUT", path, "The DXF file to write, - for standard output")->required();
    cmd->callback([] { writeDxfSample(path); });
});

} // namespace
} // namespace velkora::cli
