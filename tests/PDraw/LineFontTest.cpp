// The line font: glyph table, metrics, alignment, rotation and scaling, wide
// text, and drawing through a device context.
#include "PDraw/LineFont.h"

#include "Gdi/RecordingDC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <set>

using namespace velkora::draw;
using velkora::gdi::RecordingDC;

namespace {

// Codes 1252 gives no character: the control codes, DEL and five codes
// between 0x80 and 0x9F.
bool hasNoCharacter(int code) {
    static const std::set<int> undefined = {0x7F, 0x81, 0x8D, 0x8F, 0x90, 0x9D};
    return code < 0x20 || undefined.count(code) != 0;
}

std::string strokeText(const LineFontGlyph& glyph) {
    std::string text;
    for (const LineFontStroke& stroke : glyph.strokes) {
        for (const LineFontPoint& p : stroke)
            text += std::to_string(p.x) + "," + std::to_string(p.y) + " ";
        text += "| ";
    }
    return text;
}

TEST(LineFont, AdvancesFollowTheTable) {
    const std::map<int, std::string> table = {
        {3, ",.il"},
        {4, "1I"},
        {6, "j"},
        {8, "v\x7F\x81"},
        {9, "JLabcdefghknopqrstuxyz"},
        {12, " +-/023456789=ABCDEFGHKMNOPQRSTUVWXYZmw\xB1"},
    };
    for (const auto& [advance, characters] : table)
        for (char c : characters)
            EXPECT_EQ(lineFontGlyph(static_cast<unsigned char>(c)).advance, advance) << c;
}

TEST(LineFont, KeepsTheGlyphsItIsKnownBy) {
    using Strokes = std::vector<LineFontStroke>;
    const std::map<char, Strokes> expected = {
        {'A', {{{0, 0}, {0, 12}, {4, 24}, {8, 24}, {12, 12}, {12, 0}}, {{0, 8}, {12, 8}}}},
        {'1', {{{0, 0}, {4, 0}}, {{2, 0}, {2, 24}, {0, 21}}}},
        {'-', {{{0, 12}, {12, 12}}}},
        {'.', {{{0, 0}, {0, 3}, {3, 3}, {3, 0}, {0, 0}}}},
    };
    for (const auto& [c, strokes] : expected) {
        LineFontGlyph glyph;
        glyph.strokes = strokes;
        EXPECT_EQ(strokeText(lineFontGlyph(static_cast<unsigned char>(c))), strokeText(glyph)) << c;
    }
}

TEST(LineFont, EveryCharacterHasAGlyphOfItsOwnAndTheRestTheBox) {
    const LineFontGlyph& box = lineFontGlyph(0x81);
    EXPECT_EQ(strokeText(box), "0.000000,0.000000 0.000000,24.000000 8.000000,24.000000 "
                               "8.000000,0.000000 0.000000,0.000000 | ");
    // Characters that look alike on purpose.
    const std::set<std::pair<int, int>> twins = {{0x20, 0xA0}, {'-', 0xAD}, {',', 0x82}};
    std::map<std::string, int> seen;
    for (int code = 0; code < 256; ++code) {
        const LineFontGlyph& glyph = lineFontGlyph(static_cast<unsigned char>(code));
        EXPECT_EQ(glyph.own, !hasNoCharacter(code)) << code;
        if (!glyph.own) {
            EXPECT_EQ(strokeText(glyph), strokeText(box)) << code;
            continue;
        }
        EXPECT_EQ(glyph.strokes.empty(), code == 0x20 || code == 0xA0) << code;
        for (const LineFontStroke& stroke : glyph.strokes) {
            EXPECT_GE(stroke.size(), 2u) << code;
            for (const LineFontPoint& p : stroke) {
                EXPECT_TRUE(p.x >= 0 && p.x <= glyph.advance) << code;
                EXPECT_TRUE(p.y >= -8 && p.y <= 30) << code;
            }
        }
        const auto [first, unique] = seen.emplace(strokeText(glyph), code);
        EXPECT_TRUE(unique || twins.count({first->second, code}) != 0)
            << code << " looks like " << first->second;
    }
}

TEST(LineFont, MetricsAndWidth) {
    const LineFontMetrics natural = LineFontMetrics::forSize(100, 0, 20);
    EXPECT_DOUBLE_EQ(natural.heightUnit, 100.0 / 24);
    EXPECT_DOUBLE_EQ(natural.widthUnit, 100.0 / 24);
    EXPECT_DOUBLE_EQ(natural.spacing, 20);
    EXPECT_NEAR(lineFontTextWidth("1A", natural), 4 * 100.0 / 24 + 20 + 12 * 100.0 / 24, 1e-9);
    EXPECT_NEAR(lineFontTextWidth("1A", natural), 86.67, 0.01);
    EXPECT_EQ(lineFontTextWidth("", natural), 0);
    const LineFontMetrics wide = LineFontMetrics::forSize(24, 36, 0);
    EXPECT_DOUBLE_EQ(wide.heightUnit, 1);
    EXPECT_DOUBLE_EQ(wide.widthUnit, 3);
    // The default box advances 8 units.
    EXPECT_DOUBLE_EQ(lineFontTextWidth("\x81\x81", LineFontMetrics::forSize(24, 0, 1)), 17);
}

TEST(LineFont, AlignmentMovesTheTextAroundTheReferencePoint) {
    // "1A" at 1 unit per grid step: 16 wide, cell 24 up and 12 down.
    const LineFontMetrics metrics = LineFontMetrics::forSize(24, 0, 0);
    struct Case {
        uint32_t alignment;
        double x, y; // first glyph origin from the reference point
    };
    const Case cases[] = {
        {24, 0, 0},     {30, -8, 0},   {26, -16, 0},  // baseline: left, centre, right
        {0, 0, -24},    {6, -8, -24},  {2, -16, -24}, // top
        {8, 0, 12},     {14, -8, 12},  {10, -16, 12}, // bottom
        {16, 0, -12},   {22, -8, -12},                // middle of the capitals
        {4 | 24, 0, 0},                               // no other flag moves it
    };
    for (const Case& c : cases) {
        const LineFontBox box = lineFontBox("1A", metrics, c.alignment);
        EXPECT_DOUBLE_EQ(box.originX, c.x) << c.alignment;
        EXPECT_DOUBLE_EQ(box.originY, c.y) << c.alignment;
        EXPECT_DOUBLE_EQ(box.width, 16);
        EXPECT_DOUBLE_EQ(box.ascent, 24);
        EXPECT_DOUBLE_EQ(box.descent, 12);
        // The base of the "1" starts at its glyph origin.
        const auto strokes = lineFontStrokes("1A", metrics, {{100, 50}, 0, c.alignment});
        ASSERT_EQ(strokes.size(), 4u);
        EXPECT_DOUBLE_EQ(strokes[0][0].x, 100 + c.x) << c.alignment;
        EXPECT_DOUBLE_EQ(strokes[0][0].y, 50 + c.y) << c.alignment;
    }
    EXPECT_TRUE(lineFontStrokes("", metrics, {}).empty());
}

TEST(LineFont, TextTurnsAndScalesAsAWhole) {
    const std::string text = "Ag\xD8 1,5";
    const LineFontPoint reference{30, -20};
    const uint32_t centred = 6;
    const auto flat =
        lineFontStrokes(text, LineFontMetrics::forSize(24, 0, 4), {reference, 0, centred});
    for (double degrees : {30.0, 90.0, 200.0}) {
        const double a = degrees * std::numbers::pi / 180;
        const auto turned =
            lineFontStrokes(text, LineFontMetrics::forSize(24, 0, 4), {reference, a, centred});
        ASSERT_EQ(turned.size(), flat.size());
        for (size_t s = 0; s < flat.size(); ++s) {
            for (size_t i = 0; i < flat[s].size(); ++i) {
                const double dx = flat[s][i].x - reference.x, dy = flat[s][i].y - reference.y;
                EXPECT_NEAR(turned[s][i].x, reference.x + dx * std::cos(a) - dy * std::sin(a),
                            1e-9);
                EXPECT_NEAR(turned[s][i].y, reference.y + dx * std::sin(a) + dy * std::cos(a),
                            1e-9);
            }
        }
    }
    // Twice the height and spacing: twice as large; a width of its own
    // stretches x only.
    const auto doubled =
        lineFontStrokes(text, LineFontMetrics::forSize(48, 0, 8), {reference, 0, centred});
    const auto stretched =
        lineFontStrokes(text, LineFontMetrics::forSize(24, 36, 12), {reference, 0, centred});
    for (size_t s = 0; s < flat.size(); ++s) {
        for (size_t i = 0; i < flat[s].size(); ++i) {
            EXPECT_NEAR(doubled[s][i].x - reference.x, 2 * (flat[s][i].x - reference.x), 1e-9);
            EXPECT_NEAR(doubled[s][i].y - reference.y, 2 * (flat[s][i].y - reference.y), 1e-9);
            EXPECT_NEAR(stretched[s][i].x - reference.x, 3 * (flat[s][i].x - reference.x), 1e-9);
            EXPECT_NEAR(stretched[s][i].y, flat[s][i].y, 1e-9);
        }
    }
}

TEST(LineFont, WideTextBecomesCodePageCodes) {
    EXPECT_EQ(lineFontCodes(L"A\u00D8\u2300\u20AC\u0160\u00FF\u4E2D\u0080\U0001F600"),
              "A\xD8\xD8\x80\x8A\xFF\x7F\x7F\x7F");
    EXPECT_EQ(lineFontCodes(L""), "");
}

TEST(LineFont, DrawsUprightWhicheverWayTheLogicalYAxisPoints) {
    const LineFontMetrics metrics = LineFontMetrics::forSize(24, 0, 0);
    RecordingDC down;
    ASSERT_TRUE(drawLineFont(down, "1", metrics, {{100, 100}}));
    EXPECT_EQ(down.journalText(), "Polyline(100,100 104,100)\nPolyline(102,100 102,76 100,79)\n");
    RecordingDC up;
    up.SetMapMode(velkora::gdi::MM_LOMETRIC);
    up.clearJournal();
    ASSERT_TRUE(drawLineFont(up, "1", metrics, {{100, 100}}));
    EXPECT_EQ(up.journalText(), "Polyline(100,100 104,100)\nPolyline(102,100 102,124 100,121)\n");
    // Turned a quarter counter-clockwise on a y-down device: the text runs
    // upwards, its capitals to the left.
    RecordingDC turned;
    ASSERT_TRUE(drawLineFont(turned, "-", metrics, {{0, 0}, std::numbers::pi / 2}));
    EXPECT_EQ(turned.journalText(), "Polyline(-12,0 -12,-12)\n");
}

} // namespace
