// Drawing through DxfDC, read back by ezdxf and dxflib: lines cut at the
// clip region, circles, closed shapes, styled pens and texts in drawing
// units with y upwards; technical drawings on layers, with texts and arcs;
// product drawings in model millimetres.
#include "DxfFiles.h"

#include "Gdi/GdiObjects.h"
#include "PDraw/DrawFixture.h"
#include "PDxf/DxfDC.h"
#include "velkora/ProductDrawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace velkora::gdi;

TEST(DxfDC, DrawingBecomesEntitiesInDrawingUnits) {
    std::unique_ptr<PDxf> dxf(PDxf::Get());
    {
        // 400 x 200 pixels, half a drawing unit each: a drawing of 200 x 100.
        velkora::dxf::DxfDC dc(*dxf, {400, 200, 100, 100, 24, DT_RASPRINTER}, 0.5);
        const HPEN red = CreatePen(PS_SOLID, 0, RGB(255, 0, 0));
        const HPEN dashed = CreatePen(PS_DASH, 0, RGB(0, 0, 255));
        const HRGN clip = CreateRectRgn(100, 0, 300, 200);
        dc.SelectObject(red);
        dc.SelectClipRgn(clip);
        dc.MoveToEx(0, 50);
        dc.LineTo(400, 50); // cut to x 100 ... 300
        dc.SelectClipRgn(0);
        dc.Ellipse(10, 10, 51, 51);
        dc.Rectangle(200, 100, 300, 150);
        dc.SelectObject(dashed);
        dc.MoveToEx(0, 190);
        dc.LineTo(100, 190);
        const HFONT font =
            CreateFontA(-20, 0, 0, 0, 0, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
        dc.SelectObject(font);
        dc.SetTextAlign(TA_LEFT | TA_BASELINE);
        dc.TextOutA(20, 180, "D200", 4);
        dc.SelectObject(GetStockObject(BLACK_PEN));
        for (HGDIOBJ o : {HGDIOBJ(red), HGDIOBJ(dashed), HGDIOBJ(clip), HGDIOBJ(font)})
            DeleteObject(o);
    }
    const std::string listing = velkora::test::readBack(*dxf);
    for (const char* expected :
         {"LINE 0 CONTINUOUS 1 50 75 0 150 75 0", "CIRCLE 0 CONTINUOUS 1 15 85 0 10\n",
          "POLYLINE 0 CONTINUOUS 1 9 0 0\n  VERTEX 100 50 0\n  VERTEX 149.5 50 0",
          "LINE 0 DASHED 5 0 5 0 50 5 0", "TEXT 0 CONTINUOUS 7 10 10 0 7.2 \"D200\""})
        EXPECT_NE(listing.find(expected), std::string::npos) << expected << "\n" << listing;
}

// A technical drawing: what pens of a role draw goes on the role's layer,
// coloured and styled by it; stroke texts become TEXT entities of the style
// ARIAL on TEXT where their line-font text stood, an Arc call an ARC. The
// layers, linetypes and the linetype scale come with the first of them,
// once, however many contexts draw into the drawing; a pen without a role
// draws on layer 0 as before. Other contexts draw the strokes themselves.
TEST(DxfDC, TechnicalDrawingGoesOnLayersWithTextsAndArcs) {
    using velkora::gdi::LineRole;
    using velkora::gdi::StrokeText;
    std::unique_ptr<PDxf> dxf(PDxf::Get());
    const HPEN outline = velkora::gdi::CreateRolePen(LineRole::Outline, PS_SOLID, 3, 0);
    const HPEN centre = velkora::gdi::CreateRolePen(LineRole::Centre, PS_DASHDOT, 1, 0);
    const HPEN plain = CreatePen(PS_SOLID, 0, RGB(255, 0, 0));
    for (int drawing = 0; drawing < 2; ++drawing) {
        // 400 x 200 pixels of half a unit, 10 pixels a millimetre.
        velkora::dxf::DxfDC dc(*dxf, {400, 200, 254, 254, 24, DT_RASPRINTER}, 0.5);
        dc.SelectObject(outline);
        dc.MoveToEx(0, 50);
        dc.LineTo(400, 50);
        dc.MoveToEx(10, 10);
        dc.LineTo(10, 10); // no extent: nothing
        dc.Arc(100, 0, 201, 101, 300, 50, 150, -100);
        dc.SelectObject(centre);
        dc.MoveToEx(0, 100);
        dc.LineTo(200, 100);
        ASSERT_TRUE(dc.StrokeTextOut(StrokeText{"\xD8"
                                                "250",
                                                {200, 100},
                                                20,
                                                60,
                                                1,
                                                0,
                                                TA_CENTER}));
        ASSERT_TRUE(dc.StrokeTextOut(
            StrokeText{"1:10", {300, 150}, 10, 40, 1, std::numbers::pi / 2, TA_RIGHT}));
        dc.SelectObject(plain);
        dc.MoveToEx(0, 190);
        dc.LineTo(100, 190);
        dc.SelectObject(GetStockObject(BLACK_PEN));
    }
    const std::string listing = velkora::test::readBack(*dxf);
    for (const char* expected :
         {"linetype HIDDEN \"Hidden __ __ __", "linetype CENTER \"Center ____ _ ____",
          "layer OUTLINE 7 CONTINUOUS\nlayer HIDDEN 8 HIDDEN\nlayer CENTER 1 CENTER\n"
          "layer DIMENSION 3 CONTINUOUS\nlayer FRAME 7 CONTINUOUS\nlayer TEXT 7 CONTINUOUS\n"
          "style ARIAL arial.ttf\n",
          "LINE OUTLINE BYLAYER 256 0 75 0 200 75 0\n"
          "ARC OUTLINE BYLAYER 256 75 75 0 25 0 90\n"
          "LINE CENTER BYLAYER 256 0 50 0 100 50 0\n"
          "TEXT TEXT BYLAYER 256 85 50 0 10 \"Ø250\" ARIAL 1 0 0\n"
          "TEXT TEXT BYLAYER 256 150 5 0 5 \"1:10\" ARIAL 2 0 90\n"
          "LINE 0 CONTINUOUS 1 0 5 0 50 5 0\n"})
        EXPECT_NE(listing.find(expected), std::string::npos) << expected << "\n" << listing;
    EXPECT_EQ(listing.find("layer OUTLINE"), listing.rfind("layer OUTLINE")) << listing;
    EXPECT_NE(velkora::test::dxfText(*dxf).find("$LTSCALE\r\n 40\r\n1.25\r\n"), std::string::npos);

    const auto recording = velkora::gdi::CreateRecordingDC({400, 200});
    EXPECT_FALSE(recording->StrokeTextOut(StrokeText{"250", {0, 0}, 20, 60, 1, 0, TA_LEFT}));
    for (HGDIOBJ o : {HGDIOBJ(outline), HGDIOBJ(centre), HGDIOBJ(plain)})
        DeleteObject(o);
}

// The entity lines of a listing that start with `prefix`.
std::vector<std::string> entities(const std::string& listing, const std::string& prefix) {
    std::vector<std::string> found;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

// Product drawings as CAD data, read back by ezdxf and dxflib: model
// millimetres (the 600 mm edge 600 long, the inlet a circle of its radius),
// each line on the layer of what it is, the texts as TEXT entities, the
// hatch's screws as circles and an outlet spigot wider than the casing,
// hidden behind it in the view from the left, as the arcs that show.
TEST(DxfDC, ProductDrawingsAreModelMillimetresOnLayers) {
    velkora::test::DataOnSearchPath path;
    struct Case {
        const char* what;
        velkora::draw::ProductShape shape;
        std::vector<std::string> expected;
    };
    std::vector<Case> cases(2);
    cases[0].what = "a ceiling diffuser";
    cases[0].shape.casing[0] = 600, cases[0].shape.casing[1] = 600, cases[0].shape.casing[2] = 300;
    cases[0].shape.inletDiameter = 250, cases[0].shape.inletLength = 80;
    cases[0].shape.name = "VKQ-600-250";
    cases[0].expected = {"CIRCLE OUTLINE BYLAYER 256 3400 2250 0 125\n",
                         "TEXT TEXT BYLAYER 256 1356.75 1989 0 35 \"600\" ARIAL 1 0 0\n",
                         "TEXT TEXT BYLAYER 256 2330 490 0 50 \"VKQ-600-250\" ARIAL 0 0 0\n",
                         "\"1:10\" ARIAL 2 0 0\n", "\"Ø250\" ARIAL 1 0 45\n"};
    cases[1].what = "a unit with a hatch and a wide outlet spigot";
    cases[1].shape.casing[0] = 800, cases[1].shape.casing[1] = 400, cases[1].shape.casing[2] = 300;
    cases[1].shape.inletDiameter = 160, cases[1].shape.inletLength = 50;
    cases[1].shape.outletDiameter = 315, cases[1].shape.outletLength = 60;
    cases[1].shape.serviceHatch = true;
    cases[1].expected = {"CIRCLE OUTLINE BYLAYER 256 440 1055 0 6\n",
                         "ARC OUTLINE BYLAYER 256 1700 1125 0 157.5 72.4164 107.584\n",
                         "ARC OUTLINE BYLAYER 256 1700 1125 0 157.5 252.416 287.584\n",
                         "CIRCLE OUTLINE BYLAYER 256 1700 1125 0 80\n", "\"1:5\" ARIAL 2 0 0\n"};
    for (const Case& c : cases) {
        std::unique_ptr<PDxf> dxf(PDxf::Get());
        ASSERT_TRUE(velkora::draw::DrawProductDrawingDxf(dxf.get(), c.shape)) << c.what;
        const std::string listing = velkora::test::readBack(*dxf);
        for (const std::string& expected : c.expected)
            EXPECT_NE(listing.find(expected), std::string::npos) << c.what << ": " << expected;
        // Lengths along the unit, its width and its height, on the casing's
        // outline: the edges at their true size.
        std::set<double> lengths;
        for (const std::string& line : entities(listing, "LINE OUTLINE BYLAYER 256 ")) {
            std::istringstream at(line.substr(25));
            double x1, y1, z1, x2, y2, z2;
            ASSERT_TRUE(at >> x1 >> y1 >> z1 >> x2 >> y2 >> z2) << line;
            lengths.insert(std::hypot(x2 - x1, y2 - y1));
        }
        for (double size : c.shape.casing)
            EXPECT_TRUE(lengths.count(size)) << c.what << ": " << size;
        // Every entity on a layer of the drawing's own, by layer.
        std::set<std::string> layers;
        for (const char* kind : {"LINE ", "POLYLINE ", "CIRCLE ", "ARC ", "TEXT "})
            for (const std::string& line : entities(listing, kind)) {
                std::istringstream fields(line);
                std::string type, layer, linetype, color;
                fields >> type >> layer >> linetype >> color;
                layers.insert(layer + " " + linetype + " " + color);
            }
        EXPECT_EQ(layers, (std::set<std::string>{"CENTER BYLAYER 256", "DIMENSION BYLAYER 256",
                                                 "FRAME BYLAYER 256", "OUTLINE BYLAYER 256",
                                                 "TEXT BYLAYER 256"}))
            << c.what;
    }
}

} // namespace
