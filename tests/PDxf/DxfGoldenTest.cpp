// Whole files compared with reviewed golden files (VELKORA_UPDATE_GOLDEN=1
// rewrites them), each also read back by ezdxf and dxflib.
#include "DxfFiles.h"
#include "support/LogCapture.h"

namespace {

using namespace velkora::test;

void expectGolden(const std::string& name, const std::string& text) {
    const std::string path = dxfTestFile("golden/" + name);
    if (std::getenv("VELKORA_UPDATE_GOLDEN")) writeFile(path, text);
    EXPECT_EQ(text, readFile(path)) << name;
}

TEST(DxfGoldenTest, NewWriterHasTheInitialTablesAndBlocks) {
    std::unique_ptr<PDxf> dxf(PDxf::Get());
    expectGolden("empty.dxf", dxfText(*dxf));
    const std::string listing = readBack(*dxf);
    EXPECT_EQ(listing, "linetype CONTINUOUS \"Solid line\" \nlayer 0 7 CONTINUOUS\nappid ACAD\n");
}

// Every kind of entity, in a block and in the drawing, with the optional
// groups both present and left out.
TEST(DxfGoldenTest, EveryEntityKind) {
    LogCapture log;
    std::unique_ptr<PDxf> dxf(PDxf::Get());
    dxf->SetExtents(-10, -20, 0, 400, 300, 50);
    dxf->SetLTScale(2.5);
    const double dashDot[] = {10, -2.5, 0, -2.5};
    dxf->Add_LineType("DASH DOT", "Dash dot", 4, dashDot);
    dxf->Add_Layer("WALLS", 1, "DASH DOT");
    dxf->Add_Layer("A B", 2, nullptr);
    dxf->Add_Layer("A", 3, nullptr); // A_B does not hide A
    dxf->Add_Layer("L23456789012345678901234567890X", 4, nullptr);
    dxf->Add_Style("NOTES", 2.5, "romans", 0.8, 15, 2, "bigfont");

    dxf->Begin_Block("TAG BLOCK", "A B", 1, 2, 0);
    dxf->Circle("A_B", 0, 0, 0, 5, 0, 0, 1, nullptr, 0, 0);
    dxf->Attdef("A_B", -5, -8, 0, "VK-1", "Device code", "CODE", 2.5, 2);
    dxf->End_Block();

    dxf->Line("WALLS", 0, 0, 0, 100, 0, 0, 0, 0, 1, "DASH DOT", 256, 0);
    dxf->XDataBegin("VELKORA", nullptr);
    dxf->XDataAdd(1000, "wall 1");
    dxf->XDataAdd(1040, "3.5");
    dxf->XDataEnd();
    dxf->Line("A", 0, 10, 0, 100, 10, 0, 0, 1, 0, "DASHED", 5, 12.7);
    dxf->Circle("A", 50, 50, 0, 20, 0, 0, 1, nullptr, 256, 0);
    dxf->Arc("A", 50, 50, 0, 30, 10, 170, 0, 0, 1, nullptr, 256, 0);
    dxf->Face3D("A", 0, 0, 0, 10, 0, 0, 10, 10, 5, 0, 10, 5, 1 | 4, nullptr, 256);
    dxf->Solid("A", 0, 0, 0, 10, 0, 0, 0, 10, 0, 10, 10, 0, 0, 0, 1, nullptr, 256, 0);
    dxf->Text("A", 10, 20, 0, 3.5, "right", 2, 30, 20, 0, 0, 0, 0, 0, 1, nullptr, 256, 0, 1.0, 0, 0,
              nullptr);
    dxf->Text("L23456789012345678901234567890X", 10, 30, 0, 2, "noted", 0, 0, 0, 0, 0, 4, 0, 0, 1,
              nullptr, 256, 0, 0.8, 30, 15, "NOTES");
    dxf->Begin_Polyline("A", true, 0, 1, 2, 0, 0, 1, nullptr, 256, 0, 0, false);
    dxf->Vertex("A", 0, 0, 0, 1, 2, nullptr, 256, false);
    dxf->Vertex("A", 20, 0, 0, 1, 2, nullptr, 256, false);
    dxf->End_Polyline();
    dxf->Begin_Polyline("A", false, 0, 0, 0, 0, 0, 1, nullptr, 256, 2, 2, true);
    for (int i = 0; i < 4; ++i)
        dxf->Vertex("A", i / 2 * 10, i % 2 * 10, i, 0, 0, nullptr, 256, true);
    dxf->End_Polyline();
    dxf->Insert("A", "TAG BLOCK", 200, 100, 0, 0, 0, 1, 2, 2, 1, 45, 1, 1, 0, 0, nullptr, 256);
    dxf->Insert("A", "TAG_BLOCK", 300, 100, 0, 0, 0, 1, 1, 1, 1, 0, 3, 2, 25, 40, nullptr, 256);
    dxf->Dump("999\r\nverbatim comment\r\n");
    EXPECT_TRUE(log.reports.empty()) << log.reports.front().message;

    expectGolden("entities.dxf", dxfText(*dxf));
    const std::string listing = readBack(*dxf);
    for (const char* expected :
         {"linetype DASH DOT \"Dash dot\" 10 -2.5 0 -2.5",
          "linetype DASHED \"Dashed __ __ __ __ __ __ __ __ __ __ __ __ __ _\" 12.7 -6.35",
          "layer A_B 2 CONTINUOUS\nlayer A 3 CONTINUOUS\nlayer L23456789012345678901234567890 4",
          "style NOTES romans", "appid VELKORA", "block TAG_BLOCK 1 2 0",
          "  CIRCLE A_B CONTINUOUS 0 0 0 0 5", "ATTDEF A_B BYLAYER 0 -5 -8 0 \"CODE\" \"VK-1\"",
          "LINE WALLS DASH DOT 256 0 0 0 100 0 0\n  xdata VELKORA 1000=wall 1 1040=3.5\n",
          "LINE A DASHED 5 ", "TEXT A CONTINUOUS 256 10 20 0 3.5 \"right\" STANDARD 2 0 0",
          "\"noted\" NOTES 0 0 30", "POLYLINE A CONTINUOUS 256 1 0 0",
          "POLYLINE A CONTINUOUS 256 48 2 2",
          "INSERT A CONTINUOUS 256 TAG_BLOCK 200 100 0 2 2 1 45"})
        EXPECT_NE(listing.find(expected), std::string::npos) << expected << "\n" << listing;
}

TEST(DxfGoldenTest, InchUnitsConvertLengthsPassedAfterTheSwitch) {
    std::unique_ptr<PDxf> dxf(PDxf::Get());
    dxf->Line("0", 0, 0, 0, 100, 0, 0, 0, 0, 1, nullptr, 256, 0);
    EXPECT_FALSE(dxf->SetInchUnits(true));
    EXPECT_TRUE(dxf->IsInchUnits());
    dxf->Line("0", 0, 0, 0, 100, 0, 0, 0, 0, 1, nullptr, 256, 0);
    dxf->Arc("0", 0, 0, 0, 100, 90, 180, 0, 0, 1, nullptr, 256, 0);
    expectGolden("inch.dxf", dxfText(*dxf));
    const std::string listing = readBack(*dxf);
    EXPECT_NE(listing.find("LINE 0 CONTINUOUS 256 0 0 0 100 0 0\n"
                           "LINE 0 CONTINUOUS 256 0 0 0 3.937 0 0\n"
                           "ARC 0 CONTINUOUS 256 0 0 0 3.937 90 180\n"),
              std::string::npos)
        << listing;
}

} // namespace
