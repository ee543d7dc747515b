// The group writer's fixed formatting: codes right-aligned in three columns,
// numbers as "%f" without trailing zeros, CR LF after every line.
#include "support/LogCapture.h"

#include "PDxf/GroupWriter.h"
#include "velkora/StorageIO.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>

namespace {

using velkora::dxf::appendReal;
using velkora::dxf::GroupWriter;

TEST(GroupWriterTest, RealsKeepOneDigitAfterThePoint) {
    const std::pair<double, const char*> cases[] = {{3.5, "3.5"},
                                                    {2.0, "2.0"},
                                                    {12.7, "12.7"},
                                                    {0, "0.0"},
                                                    {-0.0, "-0.0"},
                                                    {1e-7, "0.0"},
                                                    {-2.25, "-2.25"},
                                                    {0.1234567, "0.123457"},
                                                    {1e15, "1000000000000000.0"},
                                                    {100 * 0.03937, "3.937"}};
    for (const auto& [value, expected] : cases) {
        std::string text;
        appendReal(text, value);
        EXPECT_EQ(text, expected) << value;
    }
}

TEST(GroupWriterTest, GroupsAreTwoLinesEndedByCrLfWhateverTheLocale) {
    // A locale with a decimal comma, when the system has one, must not leak in.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    velkora::test::LogCapture log;
    std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
    out->Open("groups", STORAGE_IO_OPEN_CREATE); // Puts would end lines with LF alone
    GroupWriter groups(out.get());
    groups.text(8, "LAYER");
    groups.real(40, 1.5);
    groups.integer(62, 70000); // a 16-bit value
    groups.integer(90, 70000);
    groups.integer(290, 5);
    groups.point(0, {1, 2, 3});
    groups.extrusion({0, 0, 1});
    groups.text(1000, "x");
    groups.real(8, 1.0); // 8 takes a text
    EXPECT_TRUE(groups.flush());
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(std::string(static_cast<const char*>(out->GetData()), size_t(out->Size())),
              "  8\r\nLAYER\r\n 40\r\n1.5\r\n 62\r\n4464\r\n 90\r\n70000\r\n290\r\n0\r\n"
              " 10\r\n1.0\r\n 20\r\n2.0\r\n 30\r\n3.0\r\n1000\r\nx\r\n");
    EXPECT_TRUE(log.contains("PDxf: Wrong dxf group code \"8\""));
}

} // namespace
