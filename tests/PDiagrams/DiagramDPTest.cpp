// The pressure-drop and sound diagram: pressure axis, pressure curves,
// sound curves and tags, the combined view, the operating point, styles.
#include "FakeCanvas.h"
#include "FlowFixtures.h"

#include "support/LogCapture.h"
#include "velkora/PDiagramDP.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace velkora::test;

namespace {

// A constant-k device: 50 Pa at 100 l/s, sound from about 23 to 63 dB(A).
PFlowData constantK(float qmin = 10, float qmax = 500, float dpMin = 5, float dpMax = 1000) {
    PFlowData d = flowRecord(FLOW_CONST_K, qmin, qmax, dpMin, dpMax);
    std::strcpy(d.key_text, "KD-200");
    d.k_point = {100, 50};
    d.k_point_count = 1;
    setSoundPoints(d, {flatSound(50, 12.5f, 20), flatSound(200, 200, 60)});
    return d;
}

bool has(const FakeCanvas& canvas, const std::string& text) {
    return canvas.findText(text) != nullptr;
}

TEST(DiagramDP, KLineRunsAcrossThePressureAxis) {
    PDiagramDP diagram;
    PFlowData d = constantK();
    d.sound_count = 0;
    diagram.AddFlowData(d, 0);
    FakeCanvas canvas;
    diagram.Draw(&canvas);
    ASSERT_EQ(canvas.lines.size(), 1u);
    EXPECT_NEAR(canvas.lines[0].x1, 31.62, 0.01);
    EXPECT_FLOAT_EQ(canvas.lines[0].y1, 5);
    EXPECT_NEAR(canvas.lines[0].x2, 447.2, 0.1);
    EXPECT_FLOAT_EQ(canvas.lines[0].y2, 1000);
}

TEST(DiagramDP, PressureAxisUnitsAndCaptions) {
    struct Case {
        int dpType, yUnit;
        const char* caption;
        float factor;
    };
    const Case cases[] = {{0, 0, "dpt [Pa]", 1},
                          {0, 1, "dpt [kPa]", 0.001f},
                          {0, 2, "dpt [\"WC]", 0.004014631f},
                          {1, 0, "dpst [Pa]", 1},
                          {0, 5, "dpt [Pa]", 1}}; // not a unit: ignored
    for (const Case& c : cases) {
        PDiagramDP diagram;
        diagram.AddFlowData(constantK(), 0);
        diagram.SetDptype(c.dpType);
        diagram.Set_yunit(c.yUnit);
        FakeCanvas canvas;
        diagram.Draw(&canvas);
        const FakeText* caption = canvas.findText(c.caption);
        ASSERT_NE(caption, nullptr) << c.caption;
        EXPECT_EQ(canvas.fontOf(*caption).lfEscapement, -900);
        EXPECT_EQ(caption->align, 30u);
        ASSERT_EQ(canvas.grids.size(), 4u);
        EXPECT_FLOAT_EQ(canvas.grids[2].label_factor, c.factor);
        EXPECT_FLOAT_EQ(canvas.grids[2].min_val, 5);
        EXPECT_FLOAT_EQ(canvas.grids[2].max_val, 1000);
        EXPECT_EQ(canvas.grids[2].steps, PDiagramDP::GetDefaultDpMainAxisExtensionsSteps());
        EXPECT_EQ(canvas.grids[3].steps, PDiagramDP::GetDefaultDpSubAxisExtensionsSteps());
    }
}

TEST(DiagramDP, DeltaMarkerSpellsTheCaptionInParts) {
    PDiagramDP diagram;
    diagram.AddFlowData(constantK(), 0);
    ASSERT_EQ(diagram.Load("<PDiagramDP>\n<pdo name=\"DpMainAxis.HeaderLogText\">__DPT</pdo>\n"
                           "</PDiagramDP>"),
              0);
    FakeCanvas canvas;
    diagram.Draw(&canvas);
    const FakeText* delta = canvas.findText("D");
    ASSERT_NE(delta, nullptr);
    EXPECT_STREQ(canvas.fontOf(*delta).lfFaceName, "Symbol");
    const FakeText* t = canvas.findText("t");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(canvas.fontOf(*t).lfHeight, 10 * 2 / 3);
    EXPECT_TRUE(has(canvas, ", Pa"));
}

TEST(DiagramDP, OlderRecordsShowKilopascals) {
    PDiagramDP diagram;
    PFlowData d = constantK();
    d.converted_older = true;
    diagram.AddFlowData(d, 0);
    FakeCanvas canvas;
    diagram.Draw(&canvas);
    EXPECT_TRUE(has(canvas, "dpt [kPa]"));
}

TEST(DiagramDP, StaticPressureDisplayBySupplyAndExhaust) {
    struct Case {
        const char* cls;
        int dpType;
        float shown;
    };
    // 100 l/s in 0.05 m2: 2 m/s, dynamic pressure 0.6 * 4 = 2.4 Pa.
    const Case cases[] = {
        {"ASD", 1, 47.6f}, {"CCB", 1, 47.6f}, {"AEX", 1, 52.4f}, {"DMP", 1, 50}, {"ASD", 0, 50}};
    for (const Case& c : cases) {
        PDiagramDP diagram;
        PFlowData d = constantK();
        std::memcpy(d.record_class, c.cls, 4);
        d.duct_area = 0.05f;
        diagram.AddFlowData(d, 0);
        diagram.SetDptype(c.dpType);
        float dp = 50;
        diagram.CheckPstConversion(100, dp);
        EXPECT_NEAR(dp, c.shown, 1e-4) << c.cls << " " << c.dpType;
    }
}

TEST(DiagramDP, ConstantKSoundCurvesAtTheDefaultOrTheRecordsLevels) {
    struct Case {
        int16_t low, high;
        std::vector<std::string> tags;
    };
    const Case cases[] = {
        {0, 0, {"25 LpA10, dB(A)", "30", "35", "40"}},
        {30, 45, {"30 LpA10, dB(A)", "35", "40", "45"}},
    };
    for (const Case& c : cases) {
        PDiagramDP diagram;
        PFlowData d = constantK();
        d.lp_range[0] = c.low;
        d.lp_range[1] = c.high;
        diagram.AddFlowData(d, 0);
        FakeCanvas canvas;
        diagram.Draw(&canvas);
        ASSERT_EQ(canvas.circles.size(), c.tags.size());
        for (size_t i = 0; i < c.tags.size(); ++i) {
            EXPECT_TRUE(has(canvas, c.tags[i])) << c.tags[i];
            // Each mark sits on the k-line where the level is reached.
            const FakeCircle& mark = canvas.circles[i];
            EXPECT_NEAR(mark.y, 0.005 * mark.x * mark.x, mark.y * 1e-4);
            EXPECT_EQ(mark.radius, 16000 / 100);
        }
        const FakeText* first = canvas.findText(c.tags[0]);
        EXPECT_EQ(first->x, static_cast<int>(canvas.circles[0].x * 10) + 160 + 10);
    }
}

TEST(DiagramDP, LevelSearchFindsThePressureOfALevel) {
    PDiagramDP diagram;
    diagram.AddFlowData(constantK(), 0);
    FakeCanvas canvas;
    diagram.Draw(&canvas);
    lwpointtype points[2] = {{0, 0, 12.5f, {}}, {0, 0, 200, {}}};
    std::fill(points[0].lw, points[0].lw + FLOW_BANDS, 20.0f);
    std::fill(points[1].lw, points[1].lw + FLOW_BANDS, 60.0f);
    PFlowData probe = constantK();
    for (float level : {25.0f, 40.0f, 70.0f}) { // 70 lies beyond the upper point
        const float dp = diagram.DrawSoundCurves_FindLpPointDp(2, points, level, 0);
        ASSERT_GT(dp, 0) << level;
        float lw[FLOW_BANDS];
        for (int b = 0; b < FLOW_BANDS; ++b)
            lw[b] = PFlowData::LogLinInterp(12.5f, 200, dp, 20, 60);
        EXPECT_NEAR(probe.LpA(lw), level, 0.1) << level;
    }
    EXPECT_EQ(diagram.DrawSoundCurves_FindLpPointDp(2, points, 40, 1), 0); // no such group
    EXPECT_EQ(diagram.DrawSoundCurves_FindLpPointDp(1, points, 40, 0), 0); // one point
}

TEST(DiagramDP, LevelLabelPlaces) {
    { // At a fixed place, the tags alone show the levels.
        PDiagramDP diagram;
        diagram.AddFlowData(constantK(), 0);
        diagram.SetLpATagPos(false, 500, 600, 2);
        FakeCanvas canvas;
        diagram.Draw(&canvas);
        const FakeText* label = canvas.findText("LpA10, dB(A)");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->x, 500);
        EXPECT_EQ(label->y, 600);
        EXPECT_EQ(label->align, 2u);
        EXPECT_TRUE(has(canvas, "25"));
        EXPECT_FALSE(has(canvas, "25 LpA10, dB(A)"));
    }
    { // Along the curve: turned to the k-line, across from the middle of
        // its visible stretch.
        PDiagramDP diagram;
        diagram.AddFlowData(constantK(), 0);
        diagram.SetLpATagPos(true, 0, 0, 6);
        FakeCanvas canvas;
        diagram.Draw(&canvas);
        const FakeText* label = canvas.findText("LpA10, dB(A)");
        ASSERT_NE(label, nullptr);
        EXPECT_NE(canvas.fontOf(*label).lfEscapement, 0);
        EXPECT_EQ(label->align, 6u);
        EXPECT_TRUE(has(canvas, "25"));
        EXPECT_FALSE(has(canvas, "25 LpA10, dB(A)"));
    }
}

TEST(DiagramDP, SoundPowerModeShowsLwA) {
    PDiagramDP diagram;
    diagram.AddFlowData(constantK(), 0);
    diagram.SetLwAMode(true);
    FakeCanvas canvas;
    diagram.Draw(&canvas);
    EXPECT_STREQ(diagram.GetLpaLabel(), "LwA");
    EXPECT_TRUE(has(canvas, "25 LwA"));
}

TEST(DiagramDP, DamperPositionsAreLabelledWhenWhole) {
    PDiagramDP diagram;
    PFlowData d = flowRecord(FLOW_DAMPER, 10, 500, 5, 1000);
    setDamperPoints(d, {{45.5f, 100, 400}, {45.5f, 100, 200}, {30, 100, 50}, {12.5f, 100, 20}});
    diagram.AddFlowData(d, 0);
    diagram.SetDamperposLabel("pos");
    FakeCanvas canvas;
    diagram.Draw(&canvas);
    EXPECT_EQ(canvas.lines.size(), 4u);
    EXPECT_TRUE(has(canvas, "pos 46"));
    EXPECT_TRUE(has(canvas, "30"));
    EXPECT_FALSE(has(canvas, "46"));
    EXPECT_FALSE(has(canvas, "12"));
    EXPECT_FALSE(has(canvas, "13"));
    // Lines are moved onto the plot's flow edges: k 0.005 reaches 1000 Pa
    // at 447 l/s, inside; k 0.002 at 707 l/s, beyond 500.
    EXPECT_FLOAT_EQ(canvas.lines[3].x2, 500);
    EXPECT_NEAR(canvas.lines[3].y2, 0.002 * 500 * 500, 0.01);
    EXPECT_FLOAT_EQ(canvas.lines[3].x1, 50);
}

TEST(DiagramDP, DamperSoundCurvesJoinThePositions) {
    PDiagramDP diagram;
    PFlowData d = flowRecord(FLOW_DAMPER, 5, 40, 5, 400);
    setDamperPoints(d, {{5, 20, 160}, {25, 20, 20}});
    setSoundPoints(d, {flatSound(10, 40, 25), flatSound(30, 360, 52), flatSound(10, 5, 15),
                       flatSound(30, 45, 40)});
    diagram.AddFlowData(d, 0);
    FakeCanvas canvas;
    diagram.Draw(&canvas);
    // Levels from the data: 25 ... 55 in steps of 5, at most 60.
    ASSERT_FALSE(canvas.curves.empty());
    for (const auto& curve : canvas.curves)
        EXPECT_EQ(curve.size(), 4u); // one point on each of the two positions
    for (const FakeText& t : canvas.texts)
        if (canvas.fontOf(t).text_color == 0xFF) { // the red level tags
            const int level = std::stoi(t.text);
            EXPECT_GE(level, 25) << t.text;
            EXPECT_LE(level, 60) << t.text;
        }
}

TEST(DiagramDP, ConstantFlowSoundCurvesRunAcrossTheSetFlows) {
    PDiagramDP diagram;
    PFlowData d = flowRecord(FLOW_CONST_FLOW, 30, 150, 50, 600);
    setSoundPoints(d, {flatSound(30, 50, 22), flatSound(30, 600, 37), flatSound(150, 50, 37),
                       flatSound(150, 600, 52)});
    diagram.AddFlowData(d, 0);
    FakeCanvas canvas;
    diagram.Draw(&canvas);
    ASSERT_FALSE(canvas.curves.empty());
    for (const auto& curve : canvas.curves) {
        ASSERT_EQ(curve.size(), 4u);
        EXPECT_FLOAT_EQ(curve[0], 30);
        EXPECT_FLOAT_EQ(curve[2], 150);
    }
}

TEST(DiagramDP, FloatingCurveIsExtendedToTheFlowEdges) {
    PDiagramDP diagram;
    PFlowData d = flowRecord(FLOW_FLOATING, 20, 200, 5, 1000);
    setFloatingPoints(d, {{40, 16}, {80, 60}, {120, 150}});
    diagram.AddFlowData(d, 0);
    FakeCanvas canvas;
    diagram.Draw(&canvas);
    ASSERT_EQ(canvas.curves.size(), 1u);
    const std::vector<float> expected = {20, 4,   40,  16,  80,
                                         60, 120, 150, 200, 150.0f / 14400 * 40000};
    ASSERT_EQ(canvas.curves[0].size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(canvas.curves[0][i], expected[i], 1e-3) << i;
}

TEST(DiagramDP, FloatingSoundMarksNeedAKPoint) {
    for (bool kPoint : {true, false}) {
        PDiagramDP diagram;
        PFlowData d = flowRecord(FLOW_FLOATING, 20, 200, 5, 1000);
        setFloatingPoints(d, {{40, 16}, {80, 60}, {120, 150}});
        setSoundPoints(d, {flatSound(40, 16, 20), flatSound(120, 150, 50)});
        d.k_point = {80, 60};
        d.k_point_count = kPoint ? 1 : 0;
        diagram.AddFlowData(d, 0);
        FakeCanvas canvas;
        diagram.Draw(&canvas);
        EXPECT_EQ(canvas.circles.size(), kPoint ? 4u : 0u);
        if (!kPoint) continue;
        for (const FakeCircle& mark : canvas.circles) // on the curve
            EXPECT_NEAR(mark.y, d.FloatingDp(mark.x), 1e-3);
        const FakeText* first = canvas.findText("25 LpA10, dB(A)");
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->x, static_cast<int>(canvas.circles[0].x * 10) + 5 + 160);
        EXPECT_EQ(first->align, 0u);
        EXPECT_TRUE(has(canvas, "40"));
    }
}

TEST(DiagramDP, OperatingPoint) {
    struct Case {
        float q, dp;
        size_t circles, lines;
    };
    const Case cases[] = {
        {100, 50, 3, 0}, // inside: three rings
        {100, 5, 3, 0},  // on the pressure edge: the rings on the edge
        {100, 4, 0, 1},  // below the pressure axis: a line at the flow
        {600, 50, 0, 0}, // beyond the flow axis: nothing
        {10, 50, 3, 0},  // on the flow edge (the data's least flow): the rings
    };
    for (const Case& c : cases) {
        PDiagramDP diagram;
        PFlowData d = constantK();
        d.sound_count = 0;
        diagram.AddFlowData(d, 0);
        diagram.SetOperationPoint(c.q, c.dp);
        FakeCanvas canvas;
        diagram.Draw(&canvas);
        EXPECT_EQ(canvas.circles.size(), c.circles) << c.q << " " << c.dp;
        EXPECT_EQ(canvas.lines.size(), 1 + c.lines) << c.q << " " << c.dp;
        if (c.circles == 3) {
            EXPECT_EQ(canvas.circles[0].radius, 320);
            EXPECT_EQ(canvas.circles[1].radius, 160);
            EXPECT_EQ(canvas.circles[2].radius, 80);
            EXPECT_EQ(canvas.circles[0].brush, 0);
        }
    }
}

TEST(DiagramDP, SeveralSizesOfOneFamilyAreJoined) {
    PDiagramDP diagram;
    const int16_t sizes[][2] = {{125, 0}, {160, 0}, {425, 125}};
    const float dpk[] = {120, 60, 25};
    for (int i = 0; i < 3; ++i) {
        PFlowData d = constantK();
        d.header.size1 = sizes[i][0];
        d.header.size2 = sizes[i][1];
        d.k_point = {100, dpk[i]};
        diagram.AddFlowData(d, 5);
    }
    FakeCanvas canvas;
    diagram.Draw(&canvas);
    EXPECT_TRUE(canvas.circles.empty()); // points are kept for the joined view
    EXPECT_TRUE(has(canvas, "125"));
    EXPECT_TRUE(has(canvas, "160"));
    EXPECT_TRUE(has(canvas, "425 x 125"));
    // Three k-lines, then level lines between the neighbours (two pairs, four levels).
    EXPECT_EQ(canvas.lines.size(), 3u + 2 * 4);
    EXPECT_TRUE(has(canvas, "25 LpA10, dB(A)"));
    // The size labels are turned along their rising k-lines.
    const PLogFont& turned = canvas.fontOf(*canvas.findText("160"));
    EXPECT_GT(turned.lfEscapement, 0);
    EXPECT_LT(turned.lfEscapement, 900);
    EXPECT_FLOAT_EQ(diagram.GetDevicePoints(0).k, 0.012f);
}

TEST(DiagramDP, DefaultsAndStyleSections) {
    EXPECT_STREQ(PDiagramDP::GetDefaultDpMainAxisExtensionsSteps(),
                 "5;10;20;50;100;200;300;500;1000;1500;2000;3000;5000;10000;20000;30000;50000;"
                 "100000");
    EXPECT_STREQ(PDiagramDP::GetDefaultDpSubAxisExtensionsSteps(),
                 "6;7;8;9;15;30;40;60;70;80;90;150;250;400;750;1250;1750");
    EXPECT_STREQ(PDiagramDP::GetDefaultSoundCurvesSteps(), "5");

    PDiagramDP diagram;
    std::string text;
    ASSERT_EQ(diagram.Save(&text), 0);
    EXPECT_EQ(text.rfind("<PDiagramDP>\n<pdo name=\"AirFlowMainAxis.Grid.LogFont\">", 0), 0u);
    EXPECT_NE(text.find("<pdo name=\"DpMainAxis.Grid.LogGrid\">1!2!1!5.000000!1000.000000!"
                        "__DEFAULT!-1!0!!2!100!0!1.000000</pdo>"),
              std::string::npos);
    EXPECT_NE(text.find("<pdo name=\"SoundCurvesLogPen\">0!0!0!255</pdo>"), std::string::npos);
    EXPECT_NE(text.find("<pdo name=\"SoundCirclesLogBrush\">0!255!5</pdo>"), std::string::npos);
    EXPECT_NE(text.find("<pdo name=\"HeaderLogText\">__DEFAULT</pdo>"), std::string::npos);
    size_t entries = 0;
    for (size_t at = text.find("<pdo"); at != std::string::npos; at = text.find("<pdo", at + 1))
        ++entries;
    EXPECT_EQ(entries, 10u + 17u);
    EXPECT_EQ(text.substr(text.size() - 13), "</PDiagramDP>");

    // A restyled diagram reads back into another one.
    PDiagramDP styled;
    ASSERT_EQ(styled.Load("<PDiagramDP>\n<pdo name=\"DpCurvesLogPen\">0!30!0!16711680</pdo>\n"
                          "<pdo name=\"HeaderLogText\">Selection</pdo>\n</PDiagramDP>"),
              0);
    std::string restyled;
    styled.Save(&restyled);
    PDiagramDP copy;
    ASSERT_EQ(copy.Load(restyled.c_str()), 0);
    std::string again;
    copy.Save(&again);
    EXPECT_EQ(again, restyled);
    EXPECT_NE(again.find("<pdo name=\"HeaderLogText\">Selection</pdo>"), std::string::npos);

    // Without its closing tag nothing changes.
    EXPECT_EQ(copy.Load("<PDiagramDP>\n<pdo name=\"HeaderLogText\">Lost</pdo>\n"), -1);
    EXPECT_EQ(copy.Load("<PDiagramL02>\n</PDiagramL02>"), -1);
    copy.Save(&again);
    EXPECT_EQ(again, restyled);
}

} // namespace
