// Golden journals of one diagram of each kind on the recording context: the
// exact calls a pressure-drop and sound diagram and a throw diagram make.
// Set VELKORA_UPDATE_GOLDEN=1 to write the journals anew (then review them).
#include "FlowFixtures.h"

#include "Gdi/RecordingDC.h"
#include "support/Golden.h"
#include "velkora/PDiagramDP.h"
#include "velkora/PDiagramL02.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace velkora::test;
using namespace velkora::gdi;

namespace {

void expectGolden(const std::string& name, const std::string& journal) {
    velkora::test::expectGolden("PDiagrams", name, journal);
}

// 100 mm x 70 mm at 254 dots per inch: a pixel is ten logical units.
std::string record(PDiagramCommon& diagram) {
    RecordingDC dc({1000, 700, 254, 254, 24, DT_RASDISPLAY});
    EXPECT_EQ(diagram.Draw(&dc, RECT{0, 0, 1000, 700}), 0);
    return dc.journalText();
}

TEST(DiagramJournal, PressureDropAndSoundDiagram) {
    PFlowData d = flowRecord(FLOW_CONST_K, 40, 200, 3.5f, 88);
    std::strcpy(d.key_text, "VKQ-600-250");
    d.k_point = {100, 22};
    d.k_point_count = 1;
    setSoundPoints(d, {flatSound(60, 7.92f, 20), flatSound(200, 88, 50)});
    d.lp_range[0] = 25;
    d.lp_range[1] = 40;
    PDiagramDP diagram;
    diagram.AddFlowData(d, 0);
    diagram.SetOperationPoint(100, 22);
    expectGolden("pressure_drop_sound.journal", record(diagram));
}

TEST(DiagramJournal, ThrowDiagram) {
    PFlowData d = flowRecord(FLOW_FLOATING, 30, 140, 9, 168);
    std::strcpy(d.key_text, "VKW-400-200");
    const KeyedThrowPoint rows[] = {{{'0', ' ', ' ', ' ', ' ', ' '}, 40, 1.8f},
                                    {{'0', ' ', ' ', ' ', ' ', ' '}, 120, 4.6f},
                                    {{'4', '5', ' ', ' ', ' ', ' '}, 40, 1.2f},
                                    {{'4', '5', ' ', ' ', ' ', ' '}, 120, 3.2f}};
    std::copy(std::begin(rows), std::end(rows), d.l2_keyed_points);
    d.l2_keyed_count = 4;
    d.l2_range[0] = 0.5f;
    d.l2_range[1] = 6;
    PDiagramL02 diagram;
    diagram.AddFlowData(d, 0);
    diagram.SetOperationPoint(100, 0);
    expectGolden("throw.journal", record(diagram));
}

} // namespace
