// The throw diagram: throw axis limits, throw lines and their labels, the
// operating throw and the style section.
#include "FakeCanvas.h"
#include "FlowFixtures.h"

#include "velkora/PDiagramL02.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace velkora::test;

namespace {

PFlowData thrower(float qmin, float qmax, std::initializer_list<qvl02pointstype> points) {
    PFlowData d = flowRecord(FLOW_CONST_K, qmin, qmax);
    std::strcpy(d.key_text, "VKW-400");
    std::copy(points.begin(), points.end(), d.l2_points);
    d.l2_count = static_cast<int16_t>(points.size());
    return d;
}

void setKeyed(PFlowData& d, std::initializer_list<KeyedThrowPoint> rows) {
    std::copy(rows.begin(), rows.end(), d.l2_keyed_points);
    d.l2_keyed_count = static_cast<int16_t>(rows.size());
}

KeyedThrowPoint keyedRow(const char* key, float q, float length) {
    KeyedThrowPoint row{};
    std::memset(row.key, ' ', FLOW_KEY_CHARS);
    std::memcpy(row.key, key, std::strlen(key));
    row.flow = q;
    row.length = length;
    return row;
}

TEST(DiagramThrow, AxisLimits) {
    struct Case {
        const char* name;
        PFlowData data;
        float lo, hi;
    };
    PFlowData ranged = thrower(50, 400, {{100, 5}});
    ranged.l2_range[0] = 2;
    ranged.l2_range[1] = 40;
    PFlowData keyed = thrower(50, 400, {});
    // The first row's law at the flow maximum, the last row's at the minimum.
    setKeyed(keyed, {keyedRow("0", 100, 6), keyedRow("45", 100, 2)});
    const Case cases[] = {
        {"range attribute", ranged, 2, 41},
        {"one throw point", thrower(50, 400, {{100, 5}}), 2, 21},
        {"keyed rows", keyed, 1, 25},
        {"small throws", thrower(50, 400, {{100, 0.2f}}), 0.5f, 1},
    };
    for (const Case& c : cases) {
        PDiagramL02 diagram;
        diagram.AddFlowData(c.data, 0);
        FakeCanvas canvas;
        diagram.Draw(&canvas);
        ASSERT_EQ(canvas.grids.size(), 4u) << c.name;
        EXPECT_FLOAT_EQ(canvas.grids[2].min_val, c.lo) << c.name;
        EXPECT_FLOAT_EQ(canvas.grids[2].max_val, c.hi) << c.name;
        EXPECT_EQ(canvas.grids[2].steps, PDiagramL02::GetDefaultL02MainAxisExtensionsSteps());
        EXPECT_EQ(canvas.grids[3].steps, PDiagramL02::GetDefaultL02SubAxisExtensionsSteps());
        EXPECT_NE(canvas.findText("L02 [m]"), nullptr);
    }
}

TEST(DiagramThrow, RecordWithoutThrowDataDrawsOnlyTheFlowAxis) {
    PDiagramL02 diagram;
    diagram.AddFlowData(thrower(50, 400, {}), 0);
    FakeCanvas canvas;
    EXPECT_EQ(diagram.Draw(&canvas), 0);
    EXPECT_EQ(canvas.grids.size(), 2u);
    EXPECT_TRUE(canvas.lines.empty());
}

TEST(DiagramThrow, LinesWithTheirEnds) {
    struct Case {
        const char* name;
        PFlowData data;
        float x2, l1, l2;
        bool cut;
    };
    PFlowData factor = thrower(50, 400, {{100, 5}});
    setParameter(factor, 0, "DIR", {paramRow("1", 0, 0, 0, 0.8f)});
    ASSERT_EQ(factor.ParamSetvalue("DIR", "1"), 0);
    PFlowData steep = thrower(50, 400, {{100, 5}, {200, 10}});
    steep.l2_range[0] = 1;
    steep.l2_range[1] = 10;
    const Case cases[] = {
        {"one point", thrower(50, 400, {{100, 5}}), 400, 2.5f, 20, false},
        {"throw factor 0.8", factor, 400, 2.0f, 16, false},
        {"cut at the axis top", steep, 220, 2.5f, 11, true},
    };
    for (const Case& c : cases) {
        PDiagramL02 diagram;
        diagram.AddFlowData(c.data, 0);
        diagram.AddFlowData(thrower(50, 400, {{100, 1}}), 1); // a second record: labels shown
        diagram.SetOperationPoint(200, 0);
        FakeCanvas canvas;
        diagram.Draw(&canvas);
        ASSERT_GE(canvas.lines.size(), 1u) << c.name;
        const FakeLine& line = canvas.lines[0];
        EXPECT_FLOAT_EQ(line.x1, 50) << c.name;
        EXPECT_NEAR(line.x2, c.x2, 1e-3) << c.name;
        EXPECT_NEAR(line.y1, c.l1, 1e-4) << c.name;
        EXPECT_NEAR(line.y2, c.l2, 1e-4) << c.name;
        const FakeText* label = canvas.findText("400");
        ASSERT_NE(label, nullptr) << c.name;
        EXPECT_EQ(label->align, c.cut ? 14u : 8u) << c.name;
        EXPECT_EQ(label->x, static_cast<int>(c.x2 * 10) + 16000 / 200) << c.name;
    }
}

TEST(DiagramThrow, EqualThrowsGiveNoLineAndNoDivision) {
    PDiagramL02 diagram;
    PFlowData flat = thrower(50, 400, {{100, 5}, {200, 5}});
    flat.l2_range[0] = 1;
    flat.l2_range[1] = 10;
    diagram.AddFlowData(flat, 0);
    diagram.SetOperationPoint(150, 0);
    FakeCanvas canvas;
    EXPECT_EQ(diagram.Draw(&canvas), 0);
    // No throw line; without a throw the operating point is a line at its flow.
    ASSERT_EQ(canvas.lines.size(), 1u);
    EXPECT_FLOAT_EQ(canvas.lines[0].x1, 150);
    EXPECT_FLOAT_EQ(canvas.lines[0].x2, 150);
    EXPECT_FLOAT_EQ(diagram.GetOperationPointThrow(), 0);
    const qvl02pointstype points[2] = {{100, 5}, {200, 5}};
    EXPECT_FALSE(diagram.DrawL02Curves_CurveConstant(&canvas, points, 2, "x"));
}

TEST(DiagramThrow, KeyedCurvesCarryTheirKeysAndTheOperatingThrow) {
    PDiagramL02 diagram;
    PFlowData d = thrower(30, 140, {});
    setKeyed(d, {keyedRow("0", 40, 1.8f), keyedRow("0", 120, 4.6f), keyedRow("\"45\"", 40, 1.2f),
                 keyedRow("\"45\"", 120, 3.2f)});
    d.l2_range[0] = 0.5f;
    d.l2_range[1] = 6;
    diagram.AddFlowData(d, 0);
    diagram.SetOperationPoint(100, 0);
    FakeCanvas canvas;
    diagram.Draw(&canvas);
    EXPECT_NE(canvas.findText("0"), nullptr);
    EXPECT_NE(canvas.findText("45"), nullptr);
    EXPECT_EQ(canvas.lines.size(), 2u);
    // Read on the first curve: 1.8 m at 40 l/s, 4.6 m at 120 l/s.
    const double e = std::log(4.6 / 1.8) / std::log(3.0);
    EXPECT_NEAR(diagram.GetOperationPointThrow(), 1.8 * std::pow(2.5, e), 1e-3);
    EXPECT_EQ(canvas.circles.size(), 3u);
}

TEST(DiagramThrow, AxisMarkerAndStyleSection) {
    PDiagramL02 diagram;
    diagram.AddFlowData(thrower(50, 400, {{100, 5}}), 0);
    ASSERT_EQ(diagram.Load("<PDiagramL02>\n<pdo name=\"L02MainAxis.HeaderLogText\">__L02M</pdo>\n"
                           "</PDiagramL02>"),
              0);
    FakeCanvas canvas;
    diagram.Draw(&canvas);
    const FakeText* sub = canvas.findText("0,2");
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(canvas.fontOf(*sub).lfHeight, 6);
    EXPECT_NE(canvas.findText("L"), nullptr);
    EXPECT_NE(canvas.findText(", m"), nullptr);

    std::string text;
    PDiagramL02().Save(&text);
    EXPECT_EQ(text.rfind("<PDiagramL02>\n", 0), 0u);
    EXPECT_NE(text.find("<pdo name=\"L02CurveHeaderFont\">"), std::string::npos);
    EXPECT_NE(text.find("<pdo name=\"L02SubAxis.Grid.LogGrid\">1!2!1!0.000000!100.000000!"
                        "__DEFAULT!-1!0!!6!0!0!1.000000</pdo>"),
              std::string::npos);
    EXPECT_EQ(diagram.Load("<PDiagramDP>\n</PDiagramDP>"), -1);
    EXPECT_STREQ(PDiagramL02::GetDefaultL02MainAxisExtensionsSteps(), "0.5;1;2;3;5;10;20;50;100");
}

} // namespace
