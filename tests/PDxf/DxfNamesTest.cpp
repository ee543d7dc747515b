// Generated block names, standard linetypes and texts that try to break the
// file: what a DXF file cannot hold is refused or made harmless.
#include "DxfFiles.h"
#include "support/LogCapture.h"

#include "Platform/Clock.h"

#include <cstring>
#include <set>

namespace {

using namespace velkora::test;
using velkora::platform::setClock;
using velkora::platform::SystemTime;

class DxfNamesTest : public ::testing::Test {
protected:
    DxfNamesTest() {
        setClock([] { return SystemTime{2026, 3, 4, 5, 6, 7, 0}; });
        dxf.reset(PDxf::Get());
    }
    ~DxfNamesTest() override { setClock({}); }

    LogCapture log;
    std::unique_ptr<PDxf> dxf;
};

TEST_F(DxfNamesTest, BlockNamesAreTerminatedAndStayUniqueWhenCut) {
    char name[64];
    EXPECT_EQ(dxf->CreateBlockName("DEV", name, sizeof name), 20);
    EXPECT_STREQ(name, "DEV_20260304050607_1");
    EXPECT_EQ(dxf->CreateBlockName("DEVICE_SYMBOL_FOR_PLANS", name, sizeof name), 30);
    EXPECT_STREQ(name, "DEVICE_SYMBOL_20260304050607_2");
    std::set<std::string> names;
    for (int i = 0; i < 12; ++i) {
        std::memset(name, 'x', sizeof name);
        EXPECT_EQ(dxf->CreateBlockName("DEVICE", name, 22), 21);
        names.insert(name);
        dxf->Begin_Block(name, "0", 0, 0, 0);
    }
    EXPECT_EQ(names.size(), 12u);
    EXPECT_EQ(names.count("DEVI_20260304050607_3"), 1u);
    EXPECT_EQ(names.count("DEV_20260304050607_14"), 1u);
    EXPECT_TRUE(log.reports.empty()) << log.reports.front().message;

    std::strcpy(name, "kept");
    EXPECT_EQ(dxf->CreateBlockName("D", name, 16), -1);
    EXPECT_EQ(dxf->CreateBlockName("A/B", name, sizeof name), -1);
    EXPECT_STREQ(name, "kept");
    EXPECT_TRUE(log.contains("PDxf: CreateBlockName buffer of 16 characters too small"));
    EXPECT_TRUE(log.contains("PDxf: Wrong name CreateBlockName Length 3 [1..31] \"A/B\""));
}

TEST_F(DxfNamesTest, StandardLinetypesComeOnceWithTheirOwnPatterns) {
    for (const char* type : {"HIDDEN", "HIDDEN2", "HIDDENX2", "HIDDEN2", "ACAD_ISO15W100"})
        dxf->Line("0", 0, 0, 0, 10, 0, 0, 0, 0, 1, type, 256, 0);
    dxf->SetInchUnits(true);
    dxf->Line("0", 0, 0, 0, 10, 0, 0, 0, 0, 1, "DOT", 256, 0);
    // A layer's standard linetype comes with it; layers and styles are found
    // as their names are stored, regardless of case.
    dxf->Add_Layer("Pipe Run", 5, "PHANTOM");
    dxf->Add_Style("Iso", 0, "isocp.shx", 1, 0, 0, nullptr);
    EXPECT_TRUE(dxf->HasLayer("PIPE RUN") && dxf->HasLayer("pipe_run") && dxf->HasStyle("ISO"));
    EXPECT_FALSE(dxf->HasLayer("Pipe") || dxf->HasLayer("Iso") || dxf->HasStyle("Pipe Run") ||
                 dxf->HasLayer(nullptr) || dxf->HasStyle("A/B"));
    const std::string listing = readBack(*dxf);
    EXPECT_NE(listing.find("linetype PHANTOM \"Phantom "), std::string::npos) << listing;
    EXPECT_NE(listing.find("layer Pipe_Run 5 PHANTOM\n"), std::string::npos) << listing;
    EXPECT_NE(listing.find("\"Solid line\" \n"
                           "linetype HIDDEN \"Hidden __ __ __ __ __ __ __ __ __ __ __ __ __ "
                           "__\" 6.35 -3.175\n"
                           "linetype HIDDEN2 \"Hidden (.5x) _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ _ \" "
                           "3.175 -1.5875\n"
                           "linetype HIDDENX2 \"Hidden (2x) ____ ____ ____ ____ ____ ____ ____ \" "
                           "12.7 -6.35\n"
                           "linetype ACAD_ISO15W100 \"ISO double-dash triple-dot __ __ . . . __ "
                           "__ . .\" 12 -3 12 -3 0 -3 0 -3 0 -3\n"
                           "linetype DOT \"Dot . . . . . . . . . . . . . . . . . . . . . . . .\" "
                           "0 -0.25\n"),
              std::string::npos)
        << listing;
}

// Line breaks, group-code look-alikes and overlong names: the file keeps its
// structure, texts come back on one line, and what cannot be held is refused.
TEST_F(DxfNamesTest, HostileTextsLeaveTheFileSound) {
    const std::string name40(40, 'N');
    const std::string text255(255, 'T');
    dxf->Add_Layer(name40.c_str(), 1, nullptr);
    dxf->Add_Layer("EOF", 2, nullptr);
    dxf->Add_Layer("L\n  0\nEOF", 3, nullptr);
    const double dashes[] = {1, -1};
    dxf->Add_LineType("LT", "first\r\n  0\r\nENDSEC", 2, dashes);
    dxf->Add_Style("S", 0, "font\n  0\nEOF", 1, 0, 0, nullptr);
    dxf->Begin_Block("B", "0", 0, 0, 0);
    dxf->Attdef("0", 0, 0, 0, "value\r\n  0\r\nEOF", "prompt\rline", "TAG\nX", 2, 1);
    dxf->End_Block();
    const char* texts[] = {
        "line one\r\nline two", "x\n  0\nSECTION\n  2\nENTITIES", "  0", "EOF", "tab\there",
        text255.c_str()};
    for (const char* text : texts)
        dxf->Text("EOF", 0, 0, 0, 2.5, text, 0, 0, 0, 0, 0, 0, 0, 0, 1, nullptr, 256, 0, 1, 0, 0,
                  nullptr);
    dxf->XDataBegin("APP", nullptr);
    dxf->XDataAdd(1000, "x\r\n  0\r\nLINE");
    dxf->XDataEnd();
    dxf->Insert("0", "B", 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 1, 1, 0, 0, nullptr, 256);
    EXPECT_EQ(log.reports.size(), 4u);
    EXPECT_TRUE(log.contains("Wrong name Add_Layer Length 40"));
    EXPECT_TRUE(log.contains("Wrong name Add_Layer Length 9"));
    EXPECT_TRUE(log.contains("PDxf: Style: wrong parameter _FontFileName value font"));
    EXPECT_TRUE(log.contains("PDxf: XDataAdd Wrong Data"));

    const std::string listing = readBack(*dxf);
    for (const std::string& expected : std::vector<std::string>{
             "linetype LT \"first   0 ENDSEC\" 1 -1\n", "layer EOF 2 CONTINUOUS\n",
             "ATTDEF 0 BYLAYER 0 0 0 0 \"TAG X\" \"value   0 EOF\" \"prompt line\" 1\n",
             "\"line one line two\"", "\"x   0 SECTION   2 ENTITIES\"", "\"tab here\"",
             "TEXT EOF CONTINUOUS 256 0 0 0 2.5 \"EOF\"", "\"" + text255 + "\"",
             "INSERT 0 CONTINUOUS 256 B 0 0 0 1 1 1 0\n"})
        EXPECT_NE(listing.find(expected), std::string::npos) << expected << "\n" << listing;
    EXPECT_NE(listing.find("0 0 0\n  xdata APP\nINSERT"), std::string::npos) << listing;
}

} // namespace
