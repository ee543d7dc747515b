#include "Gdi/RecordingDC.h"
#include "PDiagrams/PDiagram.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace velkora::gdi;

namespace {

// A small diagram: 100 mm x 50 mm at 254 dots per inch (one pixel is ten
// logical units), a frame with grids on two axes, a curve, a marker and a
// text.
std::string drawScene(PDIAGRAM_GRID_SCALE xScale, bool flag) {
    RecordingDC dc({1000, 500, 254, 254, 24, DT_RASDISPLAY});
    {
        std::unique_ptr<PDiagram> canvas(PDiagram::Get(&dc, RECT{0, 0, 1000, 500}, flag));
        PLogPen pen;
        pen.lopnColor = RGB(0, 0, 255);
        PLogBrush brush;
        brush.lbColor = RGB(255, 0, 0);
        PLogFont font;
        font.lfHeight = 8;
        font.lfEscapement = 900;
        std::strcpy(font.lfFaceName, "Arial");
        const int p = canvas->CreatePen(&pen);
        const int b = canvas->CreateBrush(&brush);
        const int f = canvas->CreateFont(&font);
        const bool log = xScale == GRID_SCALE_LOG;
        const PLogGrid x(GRID_AXIS_X, GRID_POSITION_BOTTOM, xScale, 1.0f, log ? 10 : 0, 100,
                         log ? "10;100" : "50", 100, 100, nullptr, TA_TOP | TA_CENTER, 100, 0);
        const PLogGrid y(GRID_AXIS_Y, GRID_POSITION_LEFT, GRID_SCALE_LINEAR, 1.0f, 0, 40, "0;20;40",
                         -1, 50, nullptr, TA_BASELINE | TA_RIGHT, 50, 0);
        canvas->AddGrid(&x, p, f);
        canvas->AddGrid(&y, p, 0);
        canvas->DrawGrids();
        const float curve[] = {10, 5, 50, 35, 100, 20};
        canvas->DrawCurveVal(p, curve, 3, 1);
        canvas->DrawCircleVal(p, b, 50, 35, 100);
        canvas->DrawTextVal(f, 50, 20, TA_BASELINE | TA_LEFT, "Q");
    }
    return dc.journalText();
}

} // namespace

TEST(CanvasJournalTest, LinearCanvas) {
    EXPECT_EQ(drawScene(GRID_SCALE_LINEAR, false), R"(SetMapMode(3)
SetViewportOrgEx(0, 500)
SetBkColor(#ffffff)
SetBkMode(1)
SelectObject(pen 0 0 #0000ff)
MoveToEx(1000, 500)
LineTo(9000, 500)
SelectObject(pen 0 0 #000000)
SelectObject(pen 0 0 #0000ff)
MoveToEx(1000, 4500)
LineTo(9000, 4500)
SelectObject(pen 0 0 #000000)
SelectObject(pen 0 0 #0000ff)
MoveToEx(1000, 600)
LineTo(1000, 400)
SelectObject(pen 0 0 #000000)
SelectObject(font -280 900 0 0 0 "Arial")
SetTextColor(#000000)
SetTextAlign(6)
TextOutA(1000, 440, "0")
SetTextAlign(0)
SetTextColor(#000000)
SelectObject(font 16 0 700 0 0 "Arial")
SelectObject(pen 0 0 #0000ff)
MoveToEx(5000, 600)
LineTo(5000, 400)
SelectObject(pen 0 0 #000000)
SelectObject(font -280 900 0 0 0 "Arial")
SetTextColor(#000000)
SetTextAlign(6)
TextOutA(5000, 440, "50")
SetTextAlign(0)
SetTextColor(#000000)
SelectObject(font 16 0 700 0 0 "Arial")
SelectObject(pen 0 0 #0000ff)
MoveToEx(9000, 600)
LineTo(9000, 400)
SelectObject(pen 0 0 #000000)
SelectObject(font -280 900 0 0 0 "Arial")
SetTextColor(#000000)
SetTextAlign(6)
TextOutA(9000, 440, "100")
SetTextAlign(0)
SetTextColor(#000000)
SelectObject(font 16 0 700 0 0 "Arial")
SelectObject(pen 0 0 #0000ff)
MoveToEx(1000, 500)
LineTo(1000, 4500)
SelectObject(pen 0 0 #000000)
SelectObject(pen 0 0 #0000ff)
MoveToEx(9000, 500)
LineTo(9000, 4500)
SelectObject(pen 0 0 #000000)
SelectObject(pen 0 0 #0000ff)
MoveToEx(9000, 500)
LineTo(950, 500)
SelectObject(pen 0 0 #000000)
SelectObject(pen 0 0 #0000ff)
MoveToEx(9000, 2500)
LineTo(950, 2500)
SelectObject(pen 0 0 #000000)
SelectObject(pen 0 0 #0000ff)
MoveToEx(9000, 4500)
LineTo(950, 4500)
SelectObject(pen 0 0 #000000)
SaveDC(1)
SelectClipRgn(region 100,50,900,450)
SetMetaRgn()
SelectObject(pen 0 0 #0000ff)
Polyline(1800,1000 3402,3046 5000,4000 6792,3740 9000,2500)
SelectObject(pen 0 0 #000000)
RestoreDC(-1)
SaveDC(1)
SelectClipRgn(region 100,50,900,450)
SetMetaRgn()
SelectObject(pen 0 0 #0000ff)
SelectObject(brush 0 #ff0000 0)
Ellipse(4900, 3900, 5100, 4100)
SelectObject(pen 0 0 #000000)
SelectObject(brush 0 #ffffff 0)
RestoreDC(-1)
SaveDC(1)
SelectClipRgn(region 100,50,900,450)
SetMetaRgn()
SelectObject(font -280 900 0 0 0 "Arial")
SetTextColor(#000000)
SetTextAlign(24)
TextOutA(5000, 2500, "Q")
SetTextAlign(0)
SetTextColor(#000000)
SelectObject(font 16 0 700 0 0 "Arial")
RestoreDC(-1)
SetMapMode(1)
SetWindowOrgEx(0, 0)
SetViewportOrgEx(0, 0)
SetBkMode(2)
SetBkColor(#ffffff)
)");
}

TEST(CanvasJournalTest, LogarithmicCanvasWithTheOriginAtTheTop) {
    EXPECT_EQ(drawScene(GRID_SCALE_LOG, true), R"(SetMapMode(3)
SetViewportOrgEx(0, 0)
SetBkColor(#ffffff)
SetBkMode(1)
SelectObject(pen 0 0 #0000ff)
MoveToEx(1000, -500)
LineTo(9000, -500)
SelectObject(pen 0 0 #000000)
SelectObject(pen 0 0 #0000ff)
MoveToEx(1000, -4500)
LineTo(9000, -4500)
SelectObject(pen 0 0 #000000)
SelectObject(pen 0 0 #0000ff)
MoveToEx(1000, -600)
LineTo(1000, -400)
SelectObject(pen 0 0 #000000)
SelectObject(font -280 -900 0 0 0 "Arial")
SetTextColor(#000000)
SetTextAlign(6)
TextOutA(1000, -440, "10")
SetTextAlign(0)
SetTextColor(#000000)
SelectObject(font 16 0 700 0 0 "Arial")
SelectObject(pen 0 0 #0000ff)
MoveToEx(9000, -600)
LineTo(9000, -400)
SelectObject(pen 0 0 #000000)
SelectObject(font -280 -900 0 0 0 "Arial")
SetTextColor(#000000)
SetTextAlign(6)
TextOutA(9000, -440, "100")
SetTextAlign(0)
SetTextColor(#000000)
SelectObject(font 16 0 700 0 0 "Arial")
SelectObject(pen 0 0 #0000ff)
MoveToEx(1000, -500)
LineTo(1000, -4500)
SelectObject(pen 0 0 #000000)
SelectObject(pen 0 0 #0000ff)
MoveToEx(9000, -500)
LineTo(9000, -4500)
SelectObject(pen 0 0 #000000)
SelectObject(pen 0 0 #0000ff)
MoveToEx(9000, -500)
LineTo(950, -500)
SelectObject(pen 0 0 #000000)
SelectObject(pen 0 0 #0000ff)
MoveToEx(9000, -2500)
LineTo(950, -2500)
SelectObject(pen 0 0 #000000)
SelectObject(pen 0 0 #0000ff)
MoveToEx(9000, -4500)
LineTo(950, -4500)
SelectObject(pen 0 0 #000000)
SaveDC(1)
SelectClipRgn(region 100,50,900,450)
SetMetaRgn()
SelectObject(pen 0 0 #0000ff)
Polyline(1000,-1000 4015,-3231 6591,-4000 7718,-3582 9000,-2500)
SelectObject(pen 0 0 #000000)
RestoreDC(-1)
SaveDC(1)
SelectClipRgn(region 100,50,900,450)
SetMetaRgn()
SelectObject(pen 0 0 #0000ff)
SelectObject(brush 0 #ff0000 0)
Ellipse(6491, -3900, 6691, -4100)
SelectObject(pen 0 0 #000000)
SelectObject(brush 0 #ffffff 0)
RestoreDC(-1)
SaveDC(1)
SelectClipRgn(region 100,50,900,450)
SetMetaRgn()
SelectObject(font -280 -900 0 0 0 "Arial")
SetTextColor(#000000)
SetTextAlign(24)
TextOutA(6591, -2500, "Q")
SetTextAlign(0)
SetTextColor(#000000)
SelectObject(font 16 0 700 0 0 "Arial")
RestoreDC(-1)
SetMapMode(1)
SetWindowOrgEx(0, 0)
SetViewportOrgEx(0, 0)
SetBkMode(2)
SetBkColor(#ffffff)
)");
}
