#include "Gdi/RecordingDC.h"

#include <gtest/gtest.h>

using namespace velkora::gdi;

TEST(GdiObjectsTest, DeletedHandlesAreRefusedAndSelectionsKeepTheirCopy) {
    RecordingDC dc;
    const HPEN red = CreatePen(PS_DASH, 0, RGB(255, 0, 0));
    ASSERT_NE(red, 0);
    EXPECT_EQ(GetObjectType(red), OBJ_PEN);
    const HPEN initial = dc.SelectObject(red);
    EXPECT_EQ(initial, GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_FALSE(DeleteObject(red));
    EXPECT_EQ(GetObjectType(red), 0);
    EXPECT_EQ(dc.SelectObject(red), 0);
    dc.clearJournal();
    dc.LineTo(10, 0);
    EXPECT_EQ(dc.journal(), std::vector<std::string>{"LineTo(10, 0)"});
    // Stock objects survive deletion.
    EXPECT_TRUE(DeleteObject(GetStockObject(NULL_BRUSH)));
    EXPECT_EQ(GetObjectType(GetStockObject(NULL_BRUSH)), OBJ_BRUSH);
}

TEST(GdiObjectsTest, CreationRefusesBadRecords) {
    const LOGBRUSH badHatch{BS_HATCHED, 0, 9};
    const LOGPEN badStyle{9, {1, 0}, 0};
    EXPECT_EQ(CreateBrushIndirect(&badHatch), 0);
    EXPECT_EQ(CreatePenIndirect(&badStyle), 0);
    EXPECT_EQ(CreateBrushIndirect(nullptr), 0);
    EXPECT_EQ(CreateFontIndirectA(nullptr), 0);
    const HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 255));
    LOGBRUSH back;
    ASSERT_TRUE(GetObjectA(hatch, &back));
    EXPECT_EQ(back.lbStyle, BS_HATCHED);
    EXPECT_EQ(back.lbHatch, HS_DIAGCROSS);
    LOGPEN wrongKind;
    EXPECT_FALSE(GetObjectA(static_cast<HPEN>(hatch), &wrongKind));
    DeleteObject(hatch);
}

TEST(RegionTest, CombinationsGiveCanonicalAreas) {
    const Region a({0, 0, 10, 10}), b({5, 5, 15, 15});
    struct Case {
        int mode;
        std::vector<RECT> rects;
    };
    const Case cases[] = {
        {RGN_AND, {{5, 5, 10, 10}}},
        {RGN_OR, {{0, 0, 10, 5}, {0, 5, 15, 10}, {5, 10, 15, 15}}},
        {RGN_XOR, {{0, 0, 10, 5}, {0, 5, 5, 10}, {10, 5, 15, 10}, {5, 10, 15, 15}}},
        {RGN_DIFF, {{0, 0, 10, 5}, {0, 5, 5, 10}}},
        {RGN_COPY, {{0, 0, 10, 10}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Region::combine(a, b, c.mode).rects(), c.rects) << c.mode;
    const Region halves = Region::combine(Region({0, 0, 5, 8}), Region({5, 0, 10, 8}), RGN_OR);
    EXPECT_EQ(halves, Region({0, 0, 10, 8}));
    EXPECT_EQ(Region::combine(a, a, RGN_DIFF).complexity(), NULLREGION);
}

TEST(RegionTest, HandlesCombineAndMeasure) {
    const HRGN a = CreateRectRgn(0, 0, 10, 10);
    const HRGN b = CreateRectRgn(20, 0, 30, 10);
    const HRGN out = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(out, a, b, RGN_OR), COMPLEXREGION);
    RECT box;
    EXPECT_EQ(GetRgnBox(out, &box), COMPLEXREGION);
    EXPECT_EQ(box, (RECT{0, 0, 30, 10}));
    EXPECT_TRUE(PtInRegion(out, 25, 5));
    EXPECT_FALSE(PtInRegion(out, 15, 5));
    EXPECT_EQ(CombineRgn(out, a, CreatePen(PS_SOLID, 1, 0), RGN_AND), RGN_ERROR);
    for (HRGN r : {a, b, out})
        DeleteObject(r);
    EXPECT_EQ(CombineRgn(out, a, b, RGN_OR), RGN_ERROR);
}

TEST(ClipTest, MetaRegionBoundsLaterClipping) {
    RecordingDC dc({200, 100, 96, 96, 24, DT_RASDISPLAY});
    RECT box;
    EXPECT_EQ(dc.GetClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, (RECT{0, 0, 200, 100}));
    dc.IntersectClipRect(10, 10, 100, 90);
    dc.SetMetaRgn();
    EXPECT_EQ(dc.SelectClipRgn(0), SIMPLEREGION);
    dc.GetClipBox(&box);
    EXPECT_EQ(box, (RECT{10, 10, 100, 90}));
    EXPECT_EQ(dc.ExcludeClipRect(40, 0, 50, 100), COMPLEXREGION);
    dc.GetClipBox(&box);
    EXPECT_EQ(box, (RECT{10, 10, 100, 90}));
    // Logical rectangles under a y-up mapping.
    dc.SelectClipRgn(0);
    dc.SetMapMode(MM_LOMETRIC); // 96 / 254 pixel per unit, y up
    dc.IntersectClipRect(0, 0, 254, -254);
    dc.GetClipBox(&box);
    EXPECT_EQ(box, (RECT{26, -238, 254, -26}));
}
