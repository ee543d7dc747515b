// Drawing through DxfDC, read back by ezdxf and dxflib: lines cut at the
// clip region, circles, closed shapes, styled pens and texts in drawing
// units with y upwards.
#include "DxfFiles.h"

#include "Gdi/GdiObjects.h"
#include "PDxf/DxfDC.h"

#include <gtest/gtest.h>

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

} // namespace
