#include "support/LogCapture.h"
#include "velkora/PLogGrid.h"

#include <gtest/gtest.h>

#include <cstring>

using velkora::test::LogCapture;

TEST(LogPenTest, TextFormsAndFieldCounts) {
    struct Case {
        const char* text;
        int result;
        uint32_t style;
        int32_t widthX, widthY;
        uint32_t colour;
        const char* warning; // expected fragment, or null
    };
    const Case cases[] = {
        {"0!1!0!255", 0, 0, 1, 0, 255, nullptr},
        {"2!3!4!5!6", -1, 2, 3, 4, 5,
         "PLogPen::FromString ( const char *_str ) wrong parameter #5 in string \"2!3!4!5!6\""},
        {"1!7", -1, 1, 7, 0, 0, nullptr},
        {" -3!x!+4!16777215", 0, static_cast<uint32_t>(-3), 0, 4, 0xFFFFFF, nullptr},
        {"", -1, 0, 0, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        LogCapture log;
        PLogPen pen;
        pen.lopnColor = 99;
        EXPECT_EQ(pen.FromString(c.text), c.result) << c.text;
        EXPECT_EQ(pen.lopnStyle, c.style) << c.text;
        EXPECT_EQ(pen.lopnWidth.x, c.widthX) << c.text;
        EXPECT_EQ(pen.lopnWidth.y, c.widthY) << c.text;
        EXPECT_EQ(pen.lopnColor, c.colour) << c.text;
        EXPECT_EQ(log.count("Warning"), c.warning ? 1u : 0u) << c.text;
        if (c.warning) {
            EXPECT_TRUE(log.contains(c.warning));
        }
    }
    PLogPen pen;
    pen.FromString("0!1!0!255");
    EXPECT_EQ(pen.ToString(), "0!1!0!255");
}

TEST(LogObjectTest, DefaultsAndRoundTrips) {
    struct Case {
        PLogObject* object;
        const char* text;
    };
    PLogBrush brush;
    PLogFont font;
    PLogGrid grid;
    const Case defaults[] = {
        {&brush, "0!0!0"},
        {&font, "0!0!0!0!0!0!0!0!0!0!0!0!0!!0!16777215!1"},
        {&grid, "0!1!0!0.000000!1000.000000!!100!100!!6!100!0!1.000000"},
    };
    for (const Case& c : defaults) {
        EXPECT_EQ(c.object->ToString(), c.text);
        EXPECT_EQ(c.object->FromString(c.text), 0) << c.text;
        EXPECT_EQ(c.object->ToString(), c.text);
    }
    const Case samples[] = {
        {&brush, "2!255!5"},
        {&font, "-10!0!900!900!700!1!0!0!204!3!2!1!34!Times New Roman!255!65280!0"},
        {&grid, "1!2!1!0.100000!10.000000!1;2;5!-1!50!0.5;1!24!80!7!0.001000"},
    };
    for (const Case& c : samples) {
        LogCapture log;
        EXPECT_EQ(c.object->FromString(c.text), 0) << c.text;
        EXPECT_EQ(c.object->ToString(), c.text);
        EXPECT_TRUE(log.reports.empty());
    }
    EXPECT_EQ(grid.scale, GRID_SCALE_LOG);
    EXPECT_EQ(grid.steps, "1;2;5");
    EXPECT_EQ(grid.steps_override, "0.5;1");
    EXPECT_FLOAT_EQ(grid.label_factor, 0.001f);
    EXPECT_STREQ(font.lfFaceName, "Times New Roman");
    EXPECT_FALSE(font.transparent);
}

TEST(LogObjectTest, FontFaceKeepsThirtyOneCharactersAndFromLogFontReportsNull) {
    PLogFont font;
    const std::string longFace(40, 'F');
    const std::string text = "1!2!3!4!5!0!0!0!0!0!0!0!0!" + longFace + "!1!2!7";
    EXPECT_EQ(font.FromString(text.c_str()), 0);
    EXPECT_EQ(std::string(font.lfFaceName), std::string(31, 'F'));
    EXPECT_TRUE(font.transparent);

    velkora::gdi::LOGFONTA record;
    record.lfHeight = 12;
    std::strcpy(record.lfFaceName, "Arial");
    EXPECT_EQ(font.FromLOGFONT(&record, 1, 2, false), 0);
    EXPECT_EQ(font.lfHeight, 12);
    EXPECT_EQ(font.FromLOGFONT(nullptr, 3, 4, true), -1);
    EXPECT_EQ(font.lfHeight, 12);
    EXPECT_EQ(font.text_color, 3u);
    EXPECT_TRUE(font.transparent);
    PLogPen pen;
    EXPECT_EQ(pen.FromLOGPEN(nullptr), -1);
    PLogBrush brush;
    const velkora::gdi::LOGBRUSH hatch{2, 255, 3};
    EXPECT_EQ(brush.FromLOGBRUSH(&hatch), 0);
    EXPECT_EQ(brush.ToString(), "2!255!3");
}

TEST(LogObjectTest, GridConstructorsAndLongFields) {
    const PLogGrid grid(GRID_AXIS_Y, GRID_POSITION_LEFT, GRID_SCALE_LOG, 1.0f, 10, 1000, nullptr,
                        -1, 100, "10;100;1000", 24, 50, 3);
    EXPECT_EQ(grid.ToString(), "1!2!1!10.000000!1000.000000!!-1!100!10;100;1000!24!50!3!1.000000");
    const PLogGrid parsed(grid.ToString().c_str());
    EXPECT_EQ(parsed.ToString(), grid.ToString());
    // A field is cut at 127 characters.
    PLogGrid longSteps;
    const std::string text = "0!1!0!0!1!" + std::string(200, '5') + "!1!1!!0!0!0!1";
    EXPECT_EQ(longSteps.FromString(text.c_str()), 0);
    EXPECT_EQ(longSteps.steps.size(), 127u);
}

TEST(LogDataTest, HexTextBothWays) {
    uint8_t bytes[] = {0x00, 0x7F, 0x80, 0xFF};
    PLogData data(bytes, sizeof bytes);
    EXPECT_EQ(data.ToString(), "007f80ff");
    struct Case {
        const char* text;
        uint8_t expected[4];
    };
    const Case cases[] = {
        {"0A0b10ff", {0x0A, 0x0B, 0x10, 0xFF}},
        {"01020304050607", {1, 2, 3, 4}},   // longer than the block: stops at its size
        {"aab", {0xAA, 0x00, 0x10, 0xFF}},  // a single last character gives 0
        {"zz1g", {0xEF, 0x0F, 0x10, 0xFF}}, // non-digits count as -1
    };
    uint8_t block[4] = {};
    PLogData target(block, sizeof block);
    for (const Case& c : cases) {
        EXPECT_EQ(target.FromString(c.text), 0);
        EXPECT_EQ(std::memcmp(block, c.expected, 4), 0) << c.text;
        std::memcpy(block, "\x00\x00\x10\xff", 4);
    }
    EXPECT_EQ(PLogData().ToString(), "");
    LogCapture log;
    EXPECT_EQ(target.FromString(nullptr), -1);
    EXPECT_TRUE(log.contains("PLogData::FromString() : _str == NULL"));
    PLogText text("abc");
    EXPECT_EQ(text.FromString(nullptr), -1);
    EXPECT_TRUE(log.contains("PLogText::FromString() : _str == NULL"));
    EXPECT_EQ(text.ToString(), "abc");
}
