// Refused calls: each is reported with its message and leaves the drawing as
// it was.
#include "DxfFiles.h"
#include "support/LogCapture.h"

#include <cfloat>
#include <functional>
#include <limits>

namespace {

using namespace velkora::test;

constexpr short kByLayer = 256;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

void line(PDxf& d, const char* layer, const char* linetype = nullptr, short color = kByLayer) {
    d.Line(layer, 0, 0, 0, 10, 0, 0, 0, 0, 1, linetype, color, 0);
}

void text(PDxf& d, const char* content, short hJustify = 0, short vJustify = 0,
          short generation = 0, const char* style = nullptr) {
    d.Text("0", 0, 0, 0, 2.5, content, hJustify, 0, 0, 0, vJustify, generation, 0, 0, 1, nullptr,
           kByLayer, 0, 1, 0, 0, style);
}

void insert(PDxf& d, const char* block) {
    d.Insert("0", block, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 1, 1, 0, 0, nullptr, kByLayer);
}

// A drawing with a layer, a linetype, a style, a block and a line.
std::unique_ptr<PDxf> baseDrawing() {
    std::unique_ptr<PDxf> d(PDxf::Get());
    d->Add_Layer("WALLS", 1, nullptr);
    const double dashes[] = {5, -2};
    d->Add_LineType("DASHES", "Dashes", 2, dashes);
    d->Add_Style("NOTES", 0, "romans", 1, 0, 0, nullptr);
    d->Begin_Block("TAG", "0", 0, 0, 0);
    d->Circle("0", 0, 0, 0, 5, 0, 0, 1, nullptr, kByLayer, 0);
    d->End_Block();
    line(*d, "WALLS");
    return d;
}

struct Refusal {
    const char* what;
    std::function<void(PDxf&)> call;
    const char* message;
};

TEST(DxfRulesTest, RefusedCallsAreReportedAndAddNothing) {
    const std::string longText(256, 'x');
    const Refusal refusals[] = {
        {"undeclared layer", [](PDxf& d) { line(d, "ROOF"); },
         "PDxf: Layer not exist. Object \"LINE\" Layer \"ROOF\""},
        {"layer named by a prefix", [](PDxf& d) { line(d, "WALL"); }, "Layer \"WALL\""},
        {"layer named in other case", [](PDxf& d) { line(d, "walls"); }, "Layer \"walls\""},
        {"linetype neither declared nor standard", [](PDxf& d) { line(d, "0", "ZIGZAG"); },
         "PDxf: Linetype not exists. Object \"LINE\" Linetype \"ZIGZAG\""},
        {"linetype named by a prefix", [](PDxf& d) { line(d, "0", "DASH"); }, "Linetype \"DASH\""},
        {"standard linetype in other case", [](PDxf& d) { line(d, "0", "dashed"); },
         "Linetype \"dashed\""},
        {"entity colour", [](PDxf& d) { line(d, "0", nullptr, 257); },
         "PDxf: Wrong color. Object \"LINE\" Color 257"},
        {"layer colour", [](PDxf& d) { d.Add_Layer("ROOF", 0, nullptr); },
         "PDxf: Wrong color. Object \"Layer\" Color 0"},
        {"layer linetype not declared", [](PDxf& d) { d.Add_Layer("ROOF", 3, "AIRFLOW"); },
         "PDxf: Linetype not exists. Object \"LAYER\" Linetype \"AIRFLOW\""},
        {"layer twice, in other case", [](PDxf& d) { d.Add_Layer("walls", 3, nullptr); },
         "PDxf: Add_Layer: Layer \"walls\" already exist"},
        {"name with a wrong character", [](PDxf& d) { d.Add_Layer("A{B}", 3, nullptr); },
         "PDxf: Wrong name Add_Layer Length 4 [1..31] \"A{B}\""},
        {"empty name", [](PDxf& d) { d.Add_Layer("", 3, nullptr); },
         "Wrong name Add_Layer Length 0"},
        {"name of 32 characters",
         [](PDxf& d) { d.Add_LineType("L2345678901234567890123456789012", "", 0, nullptr); },
         "Wrong name Add_LineType Length 32"},
        {"name with a line break", [](PDxf& d) { d.Add_Style("A\r\n  0", 0, "f", 1, 0, 0, ""); },
         "Wrong name Add_Style Length 6"},
        {"linetype twice", [](PDxf& d) { d.Add_LineType("continuous", "", 0, nullptr); },
         "PDxf: Add_Linetype: Linetype \"continuous\" already exists "},
        {"linetype without its dashes", [](PDxf& d) { d.Add_LineType("GAPS", "", 2, nullptr); },
         "PDxf: Add_Linetype: wrong pattern of 2 dashes"},
        {"style without a font", [](PDxf& d) { d.Add_Style("ISO", 0, "", 1, 0, 0, nullptr); },
         "PDxf: Style: wrong parameter _FontFileName value "},
        {"style twice", [](PDxf& d) { d.Add_Style("NOTES", 0, "txt", 1, 0, 0, nullptr); },
         "PDxf: Add_Style: Style \"NOTES\" already exist"},
        {"empty text", [](PDxf& d) { text(d, ""); }, "PDxf: Wrong text \"\" length 0 "},
        {"text too long for a group", [&](PDxf& d) { text(d, longText.c_str()); }, "length 256 "},
        {"generation flag", [](PDxf& d) { text(d, "t", 0, 0, 1); },
         "PDxf: Wrong text generation flag \"1\" [2|4]"},
        {"horizontal justification", [](PDxf& d) { text(d, "t", 6); },
         "PDxf: Wrong text horizontal justifying flag \"6\" [0..5]"},
        {"vertical justification", [](PDxf& d) { text(d, "t", 0, 4); },
         "PDxf: Wrong text vertical justifying flag \"4\" [0..3]"},
        {"undeclared text style", [](PDxf& d) { text(d, "t", 0, 0, 0, "ISO"); },
         "PDxf: Style not exist. Object \"TEXT\" Style \"ISO\""},
        {"attribute without prompt", [](PDxf& d) { d.Attdef("0", 0, 0, 0, "v", "", "TAG", 2, 1); },
         "PDxf: Attdef: wrong parameter PromptString value "},
        {"attribute flags", [](PDxf& d) { d.Attdef("0", 0, 0, 0, "v", "p", "TAG", 2, 16); },
         "PDxf: Attdef: wrong parameter flag value 16"},
        {"insert of an unknown block", [](PDxf& d) { insert(d, "NOPE"); },
         "PDxf: Block not exist. Object \"INSERT\" Block \"NOPE\""},
        {"insert of a block named by a prefix", [](PDxf& d) { insert(d, "TA"); }, "Block \"TA\""},
        {"insert of a layout block", [](PDxf& d) { insert(d, "$MODEL_SPACE"); },
         "Block \"$MODEL_SPACE\""},
        {"block twice, in other case", [](PDxf& d) { d.Begin_Block("tag", "0", 0, 0, 0); },
         "PDxf: Block \"tag\" already exist"},
        {"block on an undeclared layer", [](PDxf& d) { d.Begin_Block("B", "ROOF", 0, 0, 0); },
         "PDxf: Layer not exist. Object \"BLOCK\" Layer \"ROOF\""},
        {"linetype scale", [](PDxf& d) { d.SetLTScale(0); }, "PDxf: Wrong linetype scale 0"},
        {"extended data outside a record", [](PDxf& d) { d.XDataAdd(1000, "x"); },
         "PDxf: XDataAdd outside XData"},
        {"end of extended data outside a record", [](PDxf& d) { d.XDataEnd(); },
         "PDxf: XDataEnd outside XData"},
        {"application name", [](PDxf& d) { d.XDataBegin("APP:1", nullptr); },
         "PDxf: Wrong name XDataBegin Length 5"},
        {"group code in the record text",
         [](PDxf& d) { d.XDataBegin("APP", "1000\r\nok\r\n999\r\nx\r\n"); },
         "PDxf: XDataBegin Wrong AttributeID \"999\""},
        {"record text without a value", [](PDxf& d) { d.XDataBegin("APP", "1000\r\n"); },
         "PDxf: XDataBegin Wrong Data \"1000\r\n\""},
        {"closing brace first in the record text",
         [](PDxf& d) { d.XDataBegin("APP", "1002\r\n}\r\n1002\r\n{\r\n"); },
         "PDxf: XDataBegin Wrong Data"},
        {"line to a point that is not a number",
         [](PDxf& d) { d.Line("0", 0, 0, 0, kNaN, 0, 0, 0, 0, 1, nullptr, kByLayer, 0); },
         "PDxf: Object \"LINE\" has a number that is not finite"},
        {"circle of infinite radius",
         [](PDxf& d) { d.Circle("0", 0, 0, 0, kInf, 0, 0, 1, nullptr, kByLayer, 0); },
         "Object \"CIRCLE\" has a number"},
        {"arc ending at an angle that is not a number",
         [](PDxf& d) { d.Arc("0", 0, 0, 0, 5, 0, kNaN, 0, 0, 1, nullptr, kByLayer, 0); },
         "Object \"ARC\" has a number"},
        {"text of infinite height",
         [](PDxf& d) {
             d.Text("0", 0, 0, 0, kInf, "t", 0, 0, 0, 0, 0, 0, 0, 0, 1, nullptr, kByLayer, 0, 1, 0,
                    0, nullptr);
         },
         "Object \"TEXT\" has a number"},
        {"insert turned by an angle that is not a number",
         [](PDxf& d) {
             d.Insert("0", "TAG", 0, 0, 0, 0, 0, 1, 1, 1, 1, kNaN, 1, 1, 0, 0, nullptr, kByLayer);
         },
         "Object \"INSERT\" has a number"},
        {"extents that are not numbers", [](PDxf& d) { d.SetExtents(0, 0, 0, kNaN, kInf, 0); },
         "PDxf: SetExtents: a number that is not finite"},
        {"viewport of infinite height", [](PDxf& d) { d.SetActiveViewport(0, 0, kInf, 1); },
         "PDxf: SetActiveViewport: a number that is not finite"},
        {"style of a width that is not a number",
         [](PDxf& d) { d.Add_Style("ISO", 0, "txt", kNaN, 0, 0, nullptr); },
         "PDxf: Add_Style: a number that is not finite"},
        {"linetype with a dash that is not a number",
         [](PDxf& d) {
             const double dashes[] = {kNaN, -1};
             d.Add_LineType("GAPS", "", 2, dashes);
         },
         "PDxf: Add_Linetype: a number that is not finite"},
        {"linetype whose pattern is longer than every number",
         [](PDxf& d) {
             const double dashes[] = {DBL_MAX, -DBL_MAX};
             d.Add_LineType("GAPS", "", 2, dashes);
         },
         "PDxf: Add_Linetype: a number that is not finite"},
        {"block based on a point that is not a number",
         [](PDxf& d) { d.Begin_Block("B", "0", 0, -kInf, 0); },
         "PDxf: Begin_Block: a number that is not finite"},
        {"face with a corner far beyond every number",
         [](PDxf& d) {
             d.Face3D("0", 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, -kInf, 0, 0, nullptr, kByLayer);
         },
         "Object \"3DFACE\" has a number"},
    };
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.what);
        auto drawing = baseDrawing();
        const std::string before = dxfText(*drawing);
        LogCapture log;
        refusal.call(*drawing);
        ASSERT_EQ(log.reports.size(), 1u);
        EXPECT_EQ(log.reports[0].kind, "Error");
        EXPECT_NE(log.reports[0].message.find(refusal.message), std::string::npos)
            << log.reports[0].message;
        EXPECT_EQ(dxfText(*drawing), before);
    }
}

TEST(DxfRulesTest, BlocksAndPolylinesNest) {
    LogCapture log;
    std::unique_ptr<PDxf> d(PDxf::Get());
    EXPECT_EQ(d->End_Block(), PDXF_ERR_END_BLOCK);
    EXPECT_EQ(d->End_Polyline(), PDXF_ERR_END_POLYLINE);
    EXPECT_TRUE(log.contains("PDxf: End block outside block"));
    EXPECT_TRUE(log.contains("PDxf: End polyline outside polyline"));

    d->Begin_Block("FIRST", "0", 0, 0, 0);
    line(*d, "0");
    d->Begin_Block("SECOND", "0", 5, 5, 0); // leaves FIRST, entities go to SECOND
    insert(*d, "SECOND");
    EXPECT_TRUE(log.contains("PDxf: Block \"SECOND\" inserted into itself"));
    insert(*d, "FIRST");
    d->Begin_Polyline("0", false, 0, 0, 0, 0, 0, 1, nullptr, kByLayer, 0, 0, false);
    d->Vertex("0", 0, 0, 0, 0, 0, nullptr, kByLayer, false);
    line(*d, "0");
    EXPECT_TRUE(log.contains("PDxf: Wrong entity \"LINE\" in polyline"));
    d->XDataBegin("APP", nullptr);
    EXPECT_TRUE(log.contains("PDxf: Wrong entity \"XDATA\" in polyline"));
    d->Vertex("0", 10, 0, 0, 0, 0, nullptr, kByLayer, false);
    EXPECT_EQ(d->End_Polyline(), 0);
    EXPECT_EQ(d->End_Block(), 0);
    EXPECT_EQ(log.reports.size(), 5u);
    insert(*d, "SECOND");

    const std::string listing = readBack(*d);
    EXPECT_NE(listing.find("block FIRST 0 0 0\n  LINE 0 CONTINUOUS 256 0 0 0 10 0 0\n"
                           "block SECOND 5 5 0\n  INSERT 0 CONTINUOUS 256 FIRST 0 0 0 1 1 1 0\n"
                           "  POLYLINE 0 CONTINUOUS 256 8 0 0\n    VERTEX 0 0 0\n"
                           "    VERTEX 10 0 0\n"
                           "INSERT 0 CONTINUOUS 256 SECOND 0 0 0 1 1 1 0\n"),
              std::string::npos)
        << listing;
}

TEST(DxfRulesTest, WriteWithAnOpenExtendedDataRecordIsRefused) {
    LogCapture log;
    auto drawing = baseDrawing();
    drawing->XDataBegin("APP", nullptr);
    drawing->XDataAdd(1002, "{");
    EXPECT_EQ(dxfText(*drawing), "");
    EXPECT_TRUE(log.contains("PDxf: Write: XData is not closed"));
    drawing->XDataAdd(1002, "}");
    drawing->XDataEnd();
    EXPECT_NE(dxfText(*drawing), "");
}

TEST(DxfRulesTest, WriteFailsOnAStreamThatTakesNothing) {
    LogCapture log;
    std::unique_ptr<PDxf> d(PDxf::Get());
    EXPECT_EQ(d->Write(nullptr), -1);
    std::unique_ptr<StorageIO> closed(StorageIO::Get(STORAGE_IO_MEMORY));
    EXPECT_EQ(d->Write(closed.get()), -1);
    EXPECT_TRUE(log.contains("PDxf: Write stream == NULL"));
    EXPECT_TRUE(log.contains("PDxf: Write error"));
}

// A small drawing fits the stream's buffer: a full disk shows only when the
// buffer is written, and Write reports it.
TEST(DxfRulesTest, WriteFailsWhenNothingReachesTheDisk) {
    LogCapture log;
    std::unique_ptr<PDxf> d(PDxf::Get());
    for (const STORAGE_IO_TYPE type : {STORAGE_IO_FILE, STORAGE_IO_FILE_BUF}) {
        std::unique_ptr<StorageIO> full(StorageIO::Get(type));
        ASSERT_EQ(full->Open("/dev/full", STORAGE_IO_OPEN_RW), 0);
        EXPECT_EQ(d->Write(full.get()), -1) << type;
    }
    EXPECT_TRUE(log.contains("PDxf: Write error"));
}

} // namespace
