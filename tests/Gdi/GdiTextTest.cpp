#include "Gdi/RecordingDC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

using namespace velkora::gdi;

namespace {

// Keeps the last laid-out text run.
class TextProbe : public RecordingDC {
public:
    using RecordingDC::RecordingDC;
    DeviceText last;

protected:
    void paintText(const DeviceText& text) override { last = text; }
};

HFONT makeFont(int32_t height, int32_t escapement, uint32_t charset, const char* face) {
    return CreateFontA(height, 0, escapement, escapement, FW_NORMAL, 0, 0, 0, charset, 0, 0, 0, 0,
                       face);
}

} // namespace

TEST(TextTest, ExtentsFollowTheMetricsOfTheStandInFaces) {
    RecordingDC dc;
    const HFONT arial = makeFont(-100, 0, ANSI_CHARSET, "Arial");
    dc.SelectObject(arial);
    EXPECT_EQ(dc.GetTextFaceA(), "Liberation Sans");
    SIZE size;
    ASSERT_TRUE(dc.GetTextExtentPoint32A("Hello", 5, &size));
    // Advances 1479 + 1139 + 455 + 455 + 1139 of 2048; cell 1854 + 434.
    EXPECT_EQ(size, (SIZE{228, 112}));
    TEXTMETRICA tm;
    ASSERT_TRUE(dc.GetTextMetricsA(&tm));
    EXPECT_EQ(tm.tmAscent, 91);
    EXPECT_EQ(tm.tmDescent, 21);
    EXPECT_EQ(tm.tmInternalLeading, 12);
    // A positive height is the cell height.
    const HFONT cell = makeFont(112, 0, ANSI_CHARSET, "Arial");
    dc.SelectObject(cell);
    dc.GetTextExtentPoint32A("Hello", 5, &size);
    EXPECT_EQ(size, (SIZE{228, 112}));
    const std::vector<uint8_t> file = dc.GetFontData();
    ASSERT_GT(file.size(), 4u);
    EXPECT_EQ(file[0] << 24 | file[1] << 16 | file[2] << 8 | file[3], 0x00010000);
    DeleteObject(arial);
    DeleteObject(cell);
}

TEST(TextTest, CoreFamiliesResolveToLiberation) {
    RecordingDC dc;
    const std::pair<const char*, const char*> families[] = {{"Times New Roman", "Liberation Serif"},
                                                            {"Courier New", "Liberation Mono"},
                                                            {"", "Liberation Sans"}};
    for (const auto& [face, family] : families) {
        const HFONT font = makeFont(-20, 0, ANSI_CHARSET, face);
        dc.SelectObject(font);
        EXPECT_EQ(dc.GetTextFaceA(), family) << face;
        DeleteObject(font);
    }
}

TEST(TextTest, EightBitTextUsesTheCodePageOfTheCharset) {
    TextProbe dc;
    struct Case {
        uint8_t charset;
        const char* bytes;
        std::u32string expected;
    };
    const Case cases[] = {{RUSSIAN_CHARSET, "\xcf\xf0\xe8", U"\u041f\u0440\u0438"},
                          {EASTEUROPE_CHARSET, "\x8a\xe8", U"\u0160\u010d"},
                          {ANSI_CHARSET, "\x80\xe4", U"\u20ac\u00e4"},
                          {GREEK_CHARSET, "\xe1", U"\u03b1"}};
    for (const Case& c : cases) {
        const HFONT font = makeFont(-20, 0, c.charset, "Arial");
        dc.SelectObject(font);
        ASSERT_TRUE(dc.TextOutA(0, 0, c.bytes, static_cast<int>(std::strlen(c.bytes))));
        std::vector<unsigned> expected;
        for (char32_t ch : c.expected)
            expected.push_back(FT_Get_Char_Index(dc.last.face->ftFace(), ch));
        EXPECT_EQ(dc.last.glyphs, expected) << int(c.charset);
        DeleteObject(font);
    }
    EXPECT_EQ(dc.journal().back(), "TextOutA(0, 0, \"\\xe1\")");
}

TEST(TextTest, TextStaysUprightUnderYUpMappingAndEscapementTurnsCounterClockwise) {
    TextProbe dc({400, 400, 96, 96, 24, DT_RASDISPLAY});
    dc.SetMapMode(MM_HIMETRIC);
    dc.SetViewportOrgEx(0, 400);
    const HFONT upright = makeFont(-1000, 0, ANSI_CHARSET, "Arial");
    dc.SelectObject(upright);
    dc.SetTextAlign(TA_TOP | TA_LEFT);
    dc.TextOutA(2540, 2540, "A", 1);
    // 1000 units of 0.01 mm at 96 dpi are 37.8 pixels of em; the top of the
    // cell is at the reference point, so the baseline lies lower on the device.
    EXPECT_NEAR(dc.last.emPixels, 37.795, 0.001);
    EXPECT_NEAR(dc.last.origin.x, 96, 1e-9);
    EXPECT_NEAR(dc.last.origin.y, 304 + dc.last.ascent, 1e-9);
    EXPECT_EQ(dc.last.angle, 0);

    const HFONT rising = makeFont(-1000, 900, ANSI_CHARSET, "Arial");
    dc.SelectObject(rising);
    dc.SetTextAlign(TA_BASELINE | TA_RIGHT);
    dc.TextOutA(2540, 2540, "AB", 2);
    EXPECT_NEAR(dc.last.angle, std::numbers::pi / 2, 1e-12);
    // Right-aligned text that reads upwards ends at the reference point.
    EXPECT_NEAR(dc.last.origin.x, 96, 1e-9);
    EXPECT_NEAR(dc.last.origin.y, 304 + dc.last.width, 1e-9);
    DeleteObject(upright);
    DeleteObject(rising);
}

TEST(TextTest, UpdateCpMovesTheCurrentPositionAlongTheText) {
    TextProbe dc;
    const HFONT font = makeFont(-100, 0, ANSI_CHARSET, "Arial");
    dc.SelectObject(font);
    dc.SetTextAlign(TA_UPDATECP);
    dc.MoveToEx(10, 10);
    dc.TextOutA(500, 500, "Hello", 5);
    EXPECT_NEAR(dc.last.origin.x, 10, 1e-9);
    EXPECT_EQ(dc.GetCurrentPositionEx(), (POINT{238, 10}));
    DeleteObject(font);
}
