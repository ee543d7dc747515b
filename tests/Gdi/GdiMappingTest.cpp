#include "Gdi/RecordingDC.h"

#include <gtest/gtest.h>

#include <climits>

using namespace velkora::gdi;

TEST(MulDivTest, RoundsHalfAwayFromZeroAndRefusesWhatDoesNotFit) {
    struct Case {
        int32_t a, b, c, expected;
    };
    const Case cases[] = {{5, 1, 2, 3},          {-5, 1, 2, -3},
                          {5, -1, 2, -3},        {-5, -1, -2, -3},
                          {1, 1, 3, 0},          {2, 1, 3, 1},
                          {7, 3, 4, 5},          {100, 96, 2540, 4},
                          {2540, 96, 2540, 96},  {INT32_MAX, 2, 2, INT32_MAX},
                          {INT32_MAX, 2, 1, -1}, {1, 1, 0, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(MappingTest, FixedModesFollowTheResolutionWithYUp) {
    RecordingDC dc({960, 480, 96, 96, 24, DT_RASDISPLAY});
    EXPECT_EQ(dc.GetDeviceCaps(HORZSIZE), 254);
    EXPECT_EQ(dc.GetDeviceCaps(VERTSIZE), 127);
    EXPECT_EQ(dc.SetMapMode(MM_HIMETRIC), MM_TEXT);
    dc.SetViewportOrgEx(0, 480);
    POINT p[] = {{2540, 2540}, {1000, 0}, {-13, -13}};
    ASSERT_TRUE(dc.LPtoDP(p, 3));
    EXPECT_EQ(p[0], (POINT{96, 384}));
    EXPECT_EQ(p[1], (POINT{38, 480})); // 37.795 rounds up
    EXPECT_EQ(p[2], (POINT{0, 480}));  // -0.49 and 480.49 round to the nearest
    POINT d[] = {{96, 384}};
    dc.DPtoLP(d, 1);
    EXPECT_EQ(d[0], (POINT{2540, 2540}));
    // Extents are fixed in this mode.
    EXPECT_TRUE(dc.SetWindowExtEx(1, 1));
    EXPECT_EQ(dc.GetWindowExtEx(), (SIZE{2540, 2540}));
    EXPECT_EQ(dc.GetViewportExtEx(), (SIZE{96, -96}));
}

TEST(MappingTest, AnisotropicTakesExtentsAndRoundsHalvesUp) {
    RecordingDC dc;
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExtEx(1000, 1000);
    dc.SetViewportExtEx(500, -250);
    dc.SetViewportOrgEx(10, 20);
    dc.SetWindowOrgEx(100, 0);
    POINT p[] = {{103, 2}, {97, -2}, {100, 6}};
    dc.LPtoDP(p, 3);
    EXPECT_EQ(p[0], (POINT{12, 20})); // 11.5 -> 12, 19.5 -> 20
    EXPECT_EQ(p[1], (POINT{9, 21}));  // 8.5 -> 9, 20.5 -> 21
    EXPECT_EQ(p[2], (POINT{10, 19})); // 18.5 -> 19
    EXPECT_FALSE(dc.SetWindowExtEx(0, 5));
}

TEST(MappingTest, IsotropicKeepsTheAspectWithTheSmallerScale) {
    RecordingDC dc;
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExtEx(100, 100);
    dc.SetViewportExtEx(200, -50);
    EXPECT_EQ(dc.GetViewportExtEx(), (SIZE{50, -50}));
    EXPECT_EQ(dc.SetMapMode(99), 0);
    EXPECT_EQ(dc.GetMapMode(), MM_ISOTROPIC);
}

TEST(SavedStateTest, RestoreByLevelAndRelative) {
    RecordingDC dc;
    dc.SetTextColor(RGB(1, 2, 3));
    EXPECT_EQ(dc.SaveDC(), 1);
    dc.SetMapMode(MM_LOMETRIC);
    dc.SetTextAlign(TA_BASELINE | TA_CENTER);
    EXPECT_EQ(dc.SaveDC(), 2);
    dc.SetTextColor(RGB(9, 9, 9));
    dc.MoveToEx(5, 6);
    EXPECT_EQ(dc.SaveDC(), 3);
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetTextColor(), RGB(9, 9, 9));
    EXPECT_TRUE(dc.RestoreDC(1));
    EXPECT_EQ(dc.GetTextColor(), RGB(1, 2, 3));
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.GetTextAlign(), TA_TOP | TA_LEFT);
    EXPECT_EQ(dc.GetCurrentPositionEx(), (POINT{0, 0}));
    for (int level : {1, -1, 0})
        EXPECT_FALSE(dc.RestoreDC(level)) << level;
    EXPECT_EQ(dc.SaveDC(), 1);
}
