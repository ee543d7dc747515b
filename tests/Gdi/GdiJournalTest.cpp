#include "Gdi/RecordingDC.h"

#include <gtest/gtest.h>

using namespace velkora::gdi;

TEST(JournalTest, ListsEveryCallWithLogicalIntegers) {
    RecordingDC dc;
    dc.SetMapMode(MM_HIMETRIC);
    dc.SetViewportOrgEx(0, 500);
    const HPEN pen = CreatePen(PS_DOT, 0, RGB(0, 0, 255));
    const HBRUSH brush = CreateSolidBrush(RGB(255, 255, 0));
    const HFONT font =
        CreateFontA(-350, 0, 900, 900, FW_BOLD, 1, 0, 0, RUSSIAN_CHARSET, 0, 0, 0, 0, "Arial");
    dc.SelectObject(pen);
    dc.SelectObject(brush);
    dc.SelectObject(font);
    dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 0, 0));
    const HRGN clip = CreateRectRgn(0, 0, 50, 40);
    dc.SelectClipRgn(clip);
    dc.MoveToEx(0, 0);
    dc.LineTo(100, 200);
    const POINT points[] = {{0, 0}, {10, -10}, {20, 0}};
    dc.Polyline(points, 3);
    dc.Polygon(points, 3);
    dc.Rectangle(0, 0, 100, -100);
    dc.Ellipse(0, 0, 100, -50);
    dc.Arc(0, 0, 100, 100, 100, 50, 0, 50);
    dc.SetPixel(3, 4, RGB(1, 2, 3));
    dc.TextOutA(10, 20, "\xcf\"", 2);
    dc.TextOutW(10, 20, L"\u00c4", 1);
    dc.RestoreDC(-1);
    const std::string expected = R"(SetMapMode(3)
SetViewportOrgEx(0, 500)
SelectObject(pen 2 0 #0000ff)
SelectObject(brush 0 #ffff00 0)
SelectObject(font -350 900 700 1 204 "Arial")
SaveDC(1)
SetBkMode(1)
SetTextColor(#ff0000)
SelectClipRgn(region 0,0,50,40)
MoveToEx(0, 0)
LineTo(100, 200)
Polyline(0,0 10,-10 20,0)
Polygon(0,0 10,-10 20,0)
Rectangle(0, 0, 100, -100)
Ellipse(0, 0, 100, -50)
Arc(0, 0, 100, 100, 100, 50, 0, 50)
SetPixel(3, 4, #010203)
TextOutA(10, 20, "\xcf\"")
TextOutW(10, 20, "Ä")
RestoreDC(-1)
)";
    EXPECT_EQ(dc.journalText(), expected);
    for (HGDIOBJ o : {pen, brush, font, clip})
        DeleteObject(o);
}

TEST(JournalTest, PolyPolylineListsEachPolyline) {
    RecordingDC dc;
    const POINT points[] = {{0, 0}, {10, 0}, {5, 5}, {5, -5}, {7, 7}};
    const uint32_t counts[] = {3, 2};
    EXPECT_TRUE(dc.PolyPolyline(points, counts, 2));
    EXPECT_EQ(dc.journalText(), "Polyline(0,0 10,0 5,5)\nPolyline(5,-5 7,7)\n");
}

TEST(JournalTest, RefusedCallsLeaveNoLine) {
    RecordingDC dc;
    const POINT one[] = {{1, 1}};
    EXPECT_FALSE(dc.Polyline(one, 1));
    const POINT points[] = {{0, 0}, {1, 1}, {2, 2}};
    const uint32_t counts[] = {2, 1};
    EXPECT_FALSE(dc.PolyPolyline(points, counts, 2)); // a polyline of one point
    EXPECT_FALSE(dc.PolyPolyline(points, counts, 0));
    EXPECT_FALSE(dc.PolyPolyline(nullptr, counts, 1));
    EXPECT_FALSE(dc.PolyPolyline(points, nullptr, 1));
    EXPECT_FALSE(dc.Polygon(nullptr, 3));
    EXPECT_FALSE(dc.TextOutA(0, 0, nullptr, 3));
    EXPECT_EQ(dc.SelectObject(0), 0);
    EXPECT_EQ(dc.SetBkMode(7), 0);
    EXPECT_FALSE(dc.RestoreDC(1));
    EXPECT_TRUE(dc.journal().empty());
}
