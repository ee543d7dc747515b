// The common frame of the flow diagrams: records, header texts, flow axis,
// units and angles.
#include "FakeCanvas.h"
#include "FlowFixtures.h"
#include "FlowRecordFixture.h"

#include "support/LogCapture.h"
#include "velkora/PDiagramDP.h"
#include "velkora/PDiagramL02.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace velkora::test;

namespace {

PFlowData keyed(const char* key, float qmin = 10, float qmax = 500) {
    PFlowData d = flowRecord(FLOW_CONST_K, qmin, qmax);
    std::snprintf(d.key_text, sizeof d.key_text, "%s", key);
    return d;
}

TEST(DiagramCommon, HeaderOfSeveralRecordsJoinsTheirShortKeys) {
    struct Case {
        std::vector<const char*> keys;
        const char* header;
    };
    const Case cases[] = {
        {{"AB-100", "AB-200"}, "AB"},
        {{"AB-1", "CD-2"}, "AB / CD"},
        {{"-X", "-Y"}, "-X / -Y"}, // a leading "-" does not cut
        {{"VKQ 600", "VKQ-250", "VGR-425"}, "VKQ / VGR"},
    };
    for (const Case& c : cases) {
        PDiagramDP diagram;
        for (const char* key : c.keys)
            ASSERT_NE(diagram.AddFlowData(keyed(key), 0), nullptr);
        EXPECT_EQ(diagram.GetDefaultHeaderText(), c.header) << c.keys.front();
    }
}

TEST(DiagramCommon, SingleRecordShowsItsTitleOrItsKey) {
    PDiagramDP diagram;
    diagram.AddFlowData(keyed("AB-100"), 0);
    EXPECT_EQ(diagram.GetDefaultHeaderText(), "AB-100");

    FlowCatalogue catalogue;
    catalogue.put(
        "ASD", "VKQ-1",
        {{1650, ByteBuilder().i16(110).i16(250).i16(0).f32(40).f32(200).f32(3.5f).f32(88)}});
    QBREC rec = qbfindrec(catalogue.db(), "ASD", "VKQ-1", QB_EQUAL);
    ASSERT_NE(rec, nullptr);
    const char* title = "Square ceiling diffuser";
    ASSERT_EQ(qbinsertatt(catalogue.db(), &rec, 1505, title, static_cast<int>(strlen(title))), 0);
    PDiagramL02 withTitle;
    ASSERT_NE(withTitle.AddFlowData(catalogue.db(), reinterpret_cast<char*>(rec), 0), nullptr);
    EXPECT_EQ(withTitle.GetDefaultHeaderText(), title);
    qbreleaserec(rec);
}

TEST(DiagramCommon, LongTitleIsCutAndTerminatedInItsBuffer) {
    FlowCatalogue catalogue;
    catalogue.put(
        "ASD", "LONG",
        {{1650, ByteBuilder().i16(110).i16(250).i16(0).f32(40).f32(200).f32(3.5f).f32(88)}});
    QBREC rec = qbfindrec(catalogue.db(), "ASD", "LONG", QB_EQUAL);
    ASSERT_NE(rec, nullptr);
    const std::string title(400, 'T');
    ASSERT_EQ(qbinsertatt(catalogue.db(), &rec, 1505, title.data(), 400), 0);
    PDiagramDP diagram;
    ASSERT_NE(diagram.AddFlowData(catalogue.db(), reinterpret_cast<char*>(rec), 0), nullptr);
    EXPECT_EQ(std::string(diagram.GetTitle()), std::string(DIAGRAM_TITLE_SIZE - 1, 'T'));
    qbreleaserec(rec);
}

TEST(DiagramCommon, RecordsWithoutAWorkingRangeAreDropped) {
    struct Case {
        float qmin, qmax, dpMin, dpMax;
        bool kept;
    };
    const Case cases[] = {
        {10, 500, 5, 500, true},  {100, 100, 5, 500, false}, {0, 500, 5, 500, false},
        {10, 500, 0, 500, false}, {10, 500, 50, 50, false},
    };
    for (const Case& c : cases) {
        PDiagramDP diagram;
        EXPECT_EQ(diagram.AddFlowData(flowRecord(FLOW_CONST_K, c.qmin, c.qmax, c.dpMin, c.dpMax),
                                      0) != nullptr,
                  c.kept)
            << c.qmin << " " << c.qmax << " " << c.dpMin << " " << c.dpMax;
    }
    PDiagramDP noHeader;
    PFlowData d = flowRecord(FLOW_CONST_K);
    d.header_count = 0;
    EXPECT_EQ(noHeader.AddFlowData(d, 0), nullptr);
}

TEST(DiagramCommon, DevicesBeyondTheTablesAreRefusedWithAReport) {
    LogCapture log;
    PDiagramDP diagram;
    for (int i = 0; i < DIAGRAM_MAX_DEVICES; ++i)
        ASSERT_NE(diagram.AddFlowData(keyed("AB-1"), 0), nullptr);
    EXPECT_EQ(diagram.AddFlowData(keyed("AB-31"), 0), nullptr);
    EXPECT_EQ(diagram.GetNumberOfRecords(), DIAGRAM_MAX_DEVICES);
    EXPECT_TRUE(log.contains("at most 30 devices, AB-31 not added"));
    FakeCanvas canvas; // all thirty draw within the tables
    EXPECT_EQ(diagram.Draw(&canvas), 0);
}

TEST(DiagramCommon, FamiliesAreCounted) {
    PDiagramDP diagram;
    diagram.AddFlowData(keyed("A-1"), 3);
    diagram.AddFlowData(keyed("A-2"), 3);
    diagram.AddFlowData(keyed("B-1"), 7);
    EXPECT_EQ(diagram.GetNumberOfFamilies(), 2);
}

TEST(DiagramCommon, AngleOfLineFromX) {
    struct Case {
        float x2, y2, degrees;
    };
    const Case cases[] = {{1, 1, 45},   {-1, 1, 135}, {-1, -1, 225}, {1, -1, 315},
                          {0, -1, 270}, {0, 1, 90},   {1, 0, 0},     {-1, 0, 180}};
    for (const Case& c : cases)
        EXPECT_NEAR(PDiagramCommon::AngleOfLineFromX(0, 0, c.x2, c.y2), c.degrees, 1e-4)
            << c.x2 << "," << c.y2;
}

TEST(DiagramCommon, FlowAxisCaptionAndLabelsFollowTheUnit) {
    struct Case {
        int unit;
        const char* caption;
        float factor;
    };
    const Case cases[] = {{0, "qv [l/s]", 1},         {1, "qv [l/h]", 3600},
                          {2, "qv [m3/s]", 0.001f},   {3, "qv [m3/h]", 3.6f},
                          {4, "qv [cfm]", 2.118644f}, {7, "qv [l/s]", 1}};
    for (const Case& c : cases) {
        PDiagramDP diagram;
        diagram.AddFlowData(keyed("A-1", 20, 300), 0);
        diagram.Set_xunit(c.unit);
        FakeCanvas canvas;
        diagram.Draw(&canvas);
        EXPECT_NE(canvas.findText(c.caption), nullptr) << c.unit;
        ASSERT_GE(canvas.grids.size(), 2u);
        EXPECT_FLOAT_EQ(canvas.grids[0].label_factor, c.factor);
        // The axis runs over the record's working range with the default steps.
        EXPECT_FLOAT_EQ(canvas.grids[0].min_val, 20);
        EXPECT_FLOAT_EQ(canvas.grids[0].max_val, 300);
        EXPECT_EQ(canvas.grids[0].steps,
                  PDiagramCommon::GetDefaultAirFlowMainAxisExtensionsSteps());
        EXPECT_EQ(canvas.grids[1].steps, PDiagramCommon::GetDefaultAirFlowSubAxisExtensionsSteps());
        EXPECT_EQ(canvas.gridFonts[1], 0); // minor lines carry no labels
    }
}

TEST(DiagramCommon, VelocityRecordsAndTheOtherMarker) {
    PDiagramDP diagram;
    diagram.AddFlowData(flowRecord(FLOW_CONST_K_VELOCITY, 2, 12), 0);
    diagram.Set_xunit(3);
    FakeCanvas canvas;
    diagram.Draw(&canvas);
    EXPECT_NE(canvas.findText("v [m/s]"), nullptr);
    EXPECT_FLOAT_EQ(canvas.grids[0].label_factor, 1);

    PDiagramL02 other;
    other.AddFlowData(keyed("A-1"), 0);
    other.Set_xunit(3);
    ASSERT_EQ(other.Load("<PDiagramL02>\n<pdo name=\"AirFlowMainAxis.HeaderLogText\">"
                         "__FLAKTDEFAULT</pdo>\n</PDiagramL02>"),
              0);
    FakeCanvas canvas2;
    other.Draw(&canvas2);
    EXPECT_NE(canvas2.findText("q, m3/h"), nullptr);
}

TEST(DiagramCommon, TitleAndCaptionPlaces) {
    PDiagramDP diagram;
    diagram.AddFlowData(keyed("AB-100"), 0);
    FakeCanvas canvas(16000, 10000);
    diagram.Draw(&canvas);
    const FakeText* title = canvas.findText("AB-100");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->x, 8000);
    EXPECT_EQ(title->y, 10000 - 200);
    EXPECT_EQ(title->align, 6u);
    EXPECT_EQ(canvas.fontOf(*title).lfHeight, 12);
    const FakeText* caption = canvas.findText("qv [l/s]");
    ASSERT_NE(caption, nullptr);
    // 1.5 times the 10 point grid font (352 units) below the plot's bottom.
    EXPECT_EQ(caption->x, 8000);
    EXPECT_EQ(caption->y, 1000 - 352 * 3 / 2);
}

} // namespace
