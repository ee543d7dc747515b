#include "Gdi/RecordingDC.h"
#include "PDiagrams/PDiagram.h"
#include "PLib/NullValues.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace velkora::gdi;
using velkora::test::LogCapture;

namespace {

// 254 dots per inch: one device pixel is 0.1 mm, ten logical units.
const DeviceCaps kCaps{1000, 500, 254, 254, 24, DT_RASDISPLAY};
const RECT kRect{0, 0, 1000, 500}; // 100 mm x 50 mm

PLogGrid axis(PDIAGRAM_GRID_AXIS a, PDIAGRAM_GRID_POSITION p, PDIAGRAM_GRID_SCALE s, float min,
              float max, const char* steps) {
    return PLogGrid(a, p, s, 1.0f, min, max, steps, 100, 100, nullptr, TA_TOP | TA_CENTER, 100, 0);
}

PLogFont arial(int points) {
    PLogFont font;
    font.lfHeight = points;
    std::strcpy(font.lfFaceName, "Arial");
    return font;
}

struct Canvas {
    explicit Canvas(bool flag = false) : canvas(PDiagram::Get(&dc, kRect, flag)) {}
    RecordingDC dc{kCaps};
    std::unique_ptr<PDiagram> canvas;
};

} // namespace

TEST(CanvasTest, SizePlotAreaAndValueMapping) {
    Canvas c;
    EXPECT_EQ(c.canvas->GetSize(), (SIZE{10000, 5000}));
    EXPECT_EQ(c.canvas->GetDrawArea(), (RECT{1000, 4500, 9000, 500}));
    const PLogPen pen;
    const int p = c.canvas->CreatePen(&pen);
    const PLogGrid x = axis(GRID_AXIS_X, GRID_POSITION_BOTTOM, GRID_SCALE_LOG, 10, 1000, "");
    const PLogGrid y = axis(GRID_AXIS_Y, GRID_POSITION_LEFT, GRID_SCALE_LINEAR, 0, 40, "");
    EXPECT_EQ(c.canvas->XValToLog(100), 0); // no grid yet
    EXPECT_EQ(c.canvas->AddGrid(&x, p, 0), 1);
    EXPECT_EQ(c.canvas->AddGrid(&y, p, 0), 2);
    EXPECT_EQ(c.canvas->XValToLog(100), 5000);
    EXPECT_EQ(c.canvas->XValToLog(10), 1000);
    EXPECT_EQ(c.canvas->YValToLog(10), 1500);
    EXPECT_EQ(c.canvas->YValToLog(33.3f), 3829); // 3829.99.. truncated
    EXPECT_EQ(c.canvas->GetXMaxVal(), 1000);
    EXPECT_EQ(c.canvas->PointsToLogical(10), 350); // 35 dots of 0.1 mm
    // A value off the logarithmic scale stays far out of the plot.
    EXPECT_LT(c.canvas->XValToLog(0), -1000000);
    EXPECT_LT(c.canvas->XValToLog(-5), -1000000);
}

TEST(CanvasTest, RefusedGridsAddNothing) {
    Canvas c;
    const PLogPen pen;
    const PLogBrush brush;
    const PLogFont font = arial(8);
    const int p = c.canvas->CreatePen(&pen);
    const int b = c.canvas->CreateBrush(&brush);
    const int f = c.canvas->CreateFont(&font);
    EXPECT_EQ(f, 3);
    struct Case {
        PLogGrid grid;
        int pen, font;
        const char* message;
    };
    const Case cases[] = {
        {axis(GRID_AXIS_X, GRID_POSITION_LEFT, GRID_SCALE_LINEAR, 0, 1, "1"), p, 0,
         "PDiagram: position failed. Wrong parameter: _lg->position for GRID_AXIS_X"},
        {axis(GRID_AXIS_Y, GRID_POSITION_TOP, GRID_SCALE_LINEAR, 0, 1, "1"), p, 0,
         "PDiagram: position failed. Wrong parameter: _lg->position for GRID_AXIS_Y"},
        {axis(GRID_AXIS_X, GRID_POSITION_TOP, GRID_SCALE_LINEAR, 5, 5, "1"), p, 0,
         "PDiagram: AddGrid failed. Wrong parameter: min_val >= max_val"},
        {axis(GRID_AXIS_X, GRID_POSITION_TOP, GRID_SCALE_LOG, 0, 100, "1"), p, 0,
         "PDiagram: AddGrid failed. Wrong parameter: min_val <= 0 for GRID_SCALE_LOG"},
        {axis(static_cast<PDIAGRAM_GRID_AXIS>(7), GRID_POSITION_TOP, GRID_SCALE_LINEAR, 0, 1, "1"),
         p, 0, "PDiagram: AddGrid failed. Wrong parameter: _lg->axis"},
        {axis(GRID_AXIS_X, GRID_POSITION_TOP, GRID_SCALE_LINEAR, 0, 1, "1"), b, 0,
         "PDiagram: AddGrid failed. Wrong parameter: _pen_handler = 2"},
        {axis(GRID_AXIS_X, GRID_POSITION_TOP, GRID_SCALE_LINEAR, 0, 1, "1"), p, 9,
         "PDiagram: AddGrid failed. Wrong parameter: _font_handler = 9"},
    };
    for (const Case& k : cases) {
        LogCapture log;
        EXPECT_EQ(c.canvas->AddGrid(&k.grid, k.pen, k.font), -1);
        ASSERT_EQ(log.reports.size(), 1u) << k.message;
        EXPECT_EQ(log.reports[0].message, k.message);
        EXPECT_EQ(log.reports[0].kind, "Error");
    }
    LogCapture log;
    c.canvas->DrawGrids();
    EXPECT_TRUE(log.contains("PDiagram: Draw() failed. Grids are not created"));
    EXPECT_EQ(c.canvas->GetXMinVal(), NULLFLOAT);
    EXPECT_TRUE(log.contains("PDiagramDraw::GetXMinVal() : grid X is not defined"));
    EXPECT_EQ(c.canvas->GetYMaxVal(), NULLFLOAT);
    EXPECT_TRUE(log.contains("PDiagramDraw::GetYMaxVal() : grid Y is not defined"));
}

TEST(CanvasTest, RefusedResourcesAndPrimitives) {
    Canvas c;
    LogCapture log;
    EXPECT_EQ(c.canvas->CreatePen(nullptr), 0);
    EXPECT_EQ(c.canvas->CreateBrush(nullptr), 0);
    EXPECT_EQ(c.canvas->CreateFont(nullptr), 0);
    PLogBrush badBrush;
    badBrush.lbStyle = 9;
    EXPECT_EQ(c.canvas->CreateBrush(&badBrush), 0);
    EXPECT_TRUE(log.contains("PDiagram: CreatePen failed. Wrong parameter: PLogPen *_lp=NULL"));
    EXPECT_TRUE(log.contains("PDiagram: CreateFont failed. Wrong parameter: PLogFont *_lf=NULL"));
    EXPECT_TRUE(log.contains(
        "PDiagram: CreateBrush failed. Wrong parameters for GDI function CreateBrush"));
    const PLogPen pen;
    const int p = c.canvas->CreatePen(&pen);
    EXPECT_EQ(p, 1);
    const int points[] = {0, 0, 10, 10};
    c.dc.clearJournal();
    struct Case {
        int result;
        const char* message;
    };
    const Case cases[] = {
        {c.canvas->DrawLine(5, 0, 0, 1, 1),
         "PDiagram: DrawLine failed. Wrong parameter: _pen_handler = 5"},
        {c.canvas->DrawCircle(p, 1, 0, 0, 5),
         "PDiagram: DrawCircle failed. Wrong parameter: _brush_handler = 1"},
        {c.canvas->DrawCircle(p, 0, 0, 0, 0),
         "PDiagram: DrawCircle failed. Wrong parameter: _radius = 0"},
        {c.canvas->DrawPolyline(p, nullptr, 2),
         "PDiagram: DrawPolygonVal failed. Wrong parameter: _points = NULL"},
        {c.canvas->DrawPolygon(p, 0, points, 0),
         "PDiagram: DrawPolygonVal failed. Wrong parameter: _npoints = 0"},
        {c.canvas->DrawText(p, 0, 0, 0, "x"),
         "PDiagram: DrawText failed. Wrong parameter: _font_handler = 1"},
        {c.canvas->DrawCurve(p, points, 2, 3),
         "PDiagram: DrawCurve failed. Can't create curve. Wrong parameters."},
    };
    for (const Case& k : cases)
        EXPECT_TRUE(log.contains(k.message)) << k.message;
    EXPECT_EQ(cases[6].result, -7008);
    EXPECT_TRUE(c.dc.journal().empty());
    EXPECT_EQ(PDiagram::Get(nullptr, kRect, false), nullptr);
    EXPECT_EQ(PDiagram::Get(&c.dc, RECT{0, 0, 0, 10}, false), nullptr);
}

TEST(CanvasTest, OpaqueTextSetsItsBackgroundForItselfOnly) {
    Canvas c;
    PLogFont font = arial(10);
    font.transparent = false;
    font.back_color = RGB(255, 255, 0);
    font.text_color = RGB(0, 0, 128);
    const int f = c.canvas->CreateFont(&font);
    c.dc.clearJournal();
    EXPECT_EQ(c.canvas->DrawText(f, 100, 200, TA_BASELINE | TA_CENTER, "Lw"), 0);
    const std::vector<std::string> expected = {
        "SelectObject(font -350 0 0 0 0 \"Arial\")",
        "SetTextColor(#000080)",
        "SetTextAlign(30)",
        "SetBkColor(#ffff00)",
        "SetBkMode(2)",
        "TextOutA(100, 200, \"Lw\")",
        "SetBkMode(1)",
        "SetBkColor(#ffffff)",
        "SetTextAlign(0)",
        "SetTextColor(#000000)",
        "SelectObject(font 16 0 700 0 0 \"Arial\")",
    };
    EXPECT_EQ(c.dc.journal(), expected);
}

TEST(CanvasTest, DeletingRestoresTheContext) {
    RecordingDC dc(kCaps);
    dc.SetViewportOrgEx(3, 4);
    dc.SetBkMode(OPAQUE);
    {
        std::unique_ptr<PDiagram> canvas(PDiagram::Get(&dc, RECT{100, 50, 600, 450}, false));
        EXPECT_EQ(dc.GetMapMode(), MM_HIMETRIC);
        EXPECT_EQ(dc.GetViewportOrgEx(), (POINT{100, 450}));
        canvas->SetBackground(RGB(240, 240, 255));
    }
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.GetViewportOrgEx(), (POINT{3, 4}));
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255));
}
