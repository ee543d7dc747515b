// Extended data: records follow the entity added last (a polyline's stay with
// the polyline), hold only well-formed groups and close once braces pair up.
#include "DxfFiles.h"
#include "support/LogCapture.h"

namespace {

using namespace velkora::test;

void line(PDxf& d) {
    d.Line("0", 0, 0, 0, 10, 0, 0, 0, 0, 1, nullptr, 256, 0);
}

TEST(DxfXDataTest, RecordReadsBackAsItsGroups) {
    LogCapture log;
    std::unique_ptr<PDxf> d(PDxf::Get());
    line(*d);
    d->XDataBegin("VELKORA", "1000\nfrom the text\r\n1070\r\n7\r\n");
    d->XDataAdd(1002, "{");
    d->XDataAdd(1000, "a { in a string is no brace");
    d->XDataAdd(1010, "1.5");
    d->XDataAdd(1020, "-2");
    d->XDataAdd(1030, "1e3");
    d->XDataAdd(1002, "}");
    d->XDataAdd(1001, "OTHER_APP");
    d->XDataAdd(1071, "-2000000000");
    d->XDataEnd();
    d->Begin_Polyline("0", false, 0, 0, 0, 0, 0, 1, nullptr, 256, 0, 0, false);
    d->Vertex("0", 0, 0, 0, 0, 0, nullptr, 256, false);
    d->Vertex("0", 5, 5, 0, 0, 0, nullptr, 256, false);
    d->End_Polyline();
    d->XDataBegin("velkora", "1040\r\n0.25\r\n");
    d->XDataEnd();
    EXPECT_TRUE(log.reports.empty()) << log.reports.front().message;

    const std::string listing = readBack(*d);
    EXPECT_NE(listing.find("appid ACAD\nappid VELKORA\nappid OTHER_APP\n"), std::string::npos)
        << listing;
    EXPECT_NE(listing.find("LINE 0 CONTINUOUS 256 0 0 0 10 0 0\n"
                           "  xdata VELKORA 1000=from the text 1070=7 1002={ "
                           "1000=a { in a string is no brace 1010=1.5 1020=-2 1030=1000 1002=}\n"
                           "  xdata OTHER_APP 1071=-2000000000\n"
                           "POLYLINE 0 CONTINUOUS 256 8 0 0\n"
                           "  xdata VELKORA 1040=0.25\n  VERTEX 0 0 0\n"),
              std::string::npos)
        << listing;
}

TEST(DxfXDataTest, OpenRecordAcceptsOnlyWellFormedGroups) {
    LogCapture log;
    std::unique_ptr<PDxf> d(PDxf::Get());
    d->XDataBegin("APP", nullptr);
    EXPECT_TRUE(log.contains("PDxf: XDataBegin without an entity to extend"));
    line(*d);
    d->XDataBegin("APP", nullptr);
    const std::string tooLong(256, 'x');
    const std::string tooManyBytes(256, 'A');
    const std::pair<int, const char*> refused[] = {{999, "x"},
                                                   {1099, "x"},
                                                   {1000, "two\r\n  0\r\nLINE"},
                                                   {1000, nullptr},
                                                   {1000, tooLong.c_str()},
                                                   {1040, "abc"},
                                                   {1040, "1.5x"},
                                                   {1040, "nan"},
                                                   {1070, "70000"},
                                                   {1071, "1.5"},
                                                   {1002, "}"},
                                                   {1002, "["},
                                                   {1004, "not hex"},
                                                   {1004, "ABC"},
                                                   {1004, tooManyBytes.c_str()},
                                                   {1001, "BAD:APP"}};
    for (const auto& [code, value] : refused) {
        const size_t before = log.reports.size();
        d->XDataAdd(code, value);
        EXPECT_EQ(log.reports.size(), before + 1) << code << " " << (value ? value : "null");
    }
    EXPECT_EQ(log.count("Error"), std::size(refused) + 1);
    EXPECT_TRUE(log.contains("PDxf: XDataAdd Wrong AttributeID \"1099\""));
    EXPECT_TRUE(log.contains("PDxf: XDataAdd Wrong Data \""));

    d->XDataAdd(1002, "{");
    d->XDataEnd();
    EXPECT_TRUE(log.contains("PDxf: XDataEnd control string braces are not match. Counter = 1"));
    line(*d);
    EXPECT_TRUE(log.contains("PDxf: XData is not closed"));
    d->XDataBegin("APP", nullptr);
    EXPECT_TRUE(log.contains("PDxf: XDataBegin inside XData"));
    d->XDataAdd(1002, "}");
    d->XDataEnd();
    line(*d);
    EXPECT_EQ(log.count("Error"), std::size(refused) + 4);

    const std::string listing = readBack(*d);
    EXPECT_NE(listing.find("LINE 0 CONTINUOUS 256 0 0 0 10 0 0\n  xdata APP 1002={ 1002=}\n"
                           "LINE 0 CONTINUOUS 256 0 0 0 10 0 0\n"),
              std::string::npos)
        << listing;
}

} // namespace
