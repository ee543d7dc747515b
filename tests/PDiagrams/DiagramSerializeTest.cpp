#include "support/LogCapture.h"
#include "velkora/PDiagramSerialize.h"
#include "velkora/PLogGrid.h"

#include <gtest/gtest.h>

namespace {

struct StyleTable : PDiagramSerialize {
    StyleTable() {
        AddObject("HeaderLogText", &header);
        AddObject("DpCurvesLogPen", &pen);
        AddObject("AirFlowMainAxis.Grid.LogGrid", &grid);
        AddData("UserData", block, sizeof block);
    }
    PLogText header{"Pressure drop"};
    PLogPen pen;
    PLogGrid grid;
    uint8_t block[2] = {0xAB, 0x01};
};

} // namespace

TEST(DiagramSerializeTest, SavesInNameOrderAndLoadsBack) {
    StyleTable table;
    table.pen.lopnColor = 255;
    std::string text;
    ASSERT_EQ(table.Save(&text), 0);
    EXPECT_EQ(text, "<pdo "
                    "name=\"AirFlowMainAxis.Grid.LogGrid\">0!1!0!0.000000!1000.000000!!100!100!!6!"
                    "100!0!1.000000</pdo>\n"
                    "<pdo name=\"DpCurvesLogPen\">0!0!0!255</pdo>\n"
                    "<pdo name=\"HeaderLogText\">Pressure drop</pdo>\n"
                    "<pdo name=\"UserData\">ab01</pdo>\n");
    StyleTable other;
    EXPECT_EQ(other.Load(text.c_str()), 0);
    EXPECT_EQ(other.pen.lopnColor, 255u);
    EXPECT_EQ(other.block[0], 0xAB);
    std::string again;
    other.Save(&again);
    EXPECT_EQ(again, text);
}

TEST(DiagramSerializeTest, LoadCutsAtTheNextTagAndKeepsMissingNames) {
    StyleTable table;
    // The pen (two fields: -1) is read before the text (0), whose result counts.
    EXPECT_EQ(
        table.Load("<pdo name=\"HeaderLogText\">a<b</pdo><pdo name=\"DpCurvesLogPen\">1!2</pdo>"),
        0);
    EXPECT_EQ(table.header.Text(), "a");
    EXPECT_EQ(table.pen.lopnWidth.x, 2);
    EXPECT_EQ(table.grid.ToString(), PLogGrid().ToString());
    // An entry that never ends is not read.
    EXPECT_EQ(table.Load("<pdo name=\"HeaderLogText\">open end"), 0);
    EXPECT_EQ(table.header.Text(), "a");
    EXPECT_EQ(table.Load(nullptr), -1);
}

TEST(DiagramSerializeTest, SectionsNeedBothTags) {
    StyleTable table;
    std::string text;
    ASSERT_EQ(table.SaveSection(&text, "PDiagramDP"), 0);
    EXPECT_EQ(text.rfind("<PDiagramDP>\n<pdo name=", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 13), "</PDiagramDP>");
    StyleTable other;
    other.header.FromString("old");
    EXPECT_EQ(other.LoadSection(text.substr(0, text.size() - 13).c_str(), "PDiagramDP"), -1);
    EXPECT_EQ(other.header.Text(), "old");
    EXPECT_EQ(other.LoadSection(text.c_str(), "PDiagramL02"), -1);
    EXPECT_EQ(other.LoadSection(text.c_str(), "PDiagramDP"), 0);
    EXPECT_EQ(other.header.Text(), "Pressure drop");
}

TEST(DiagramSerializeTest, NullArgumentsAreRefused) {
    velkora::test::LogCapture log;
    StyleTable table;
    EXPECT_EQ(table.Save(nullptr), -1);
    EXPECT_TRUE(log.contains("PDiagramSerialize::Save() : NULL param"));
    EXPECT_EQ(table.AddObject(nullptr, &table.pen), -1);
    EXPECT_EQ(table.AddObject("x", nullptr), -1);
    EXPECT_EQ(table.AddData("x", nullptr, 3), -1);
}
