#include "support/RunCli.h"
#include "support/SettingsSandbox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using velkora::test::runCli;

// 5 March 2024: day number and weekday from Python's calendar
// (date(2024, 3, 5).toordinal() - 577736, isoweekday() % 7).
const std::string MARCH_5_2024 = "day_number 161214\n"
                                 "weekday 2 Tuesday\n"
                                 "gregorian 2024-03-05\n"
                                 "julian 2024-02-21\n"
                                 "short_date 5/3/24\n"
                                 "text 05.03.2024\n"
                                 "btdate 05 03 e8 07\n"
                                 "sqdate e8 07 03 00 05 00\n"
                                 "gwdate 07 e8 03 05\n";

TEST(DateCommand, EveryFormOfADayGivesTheSameDay) {
    velkora::test::SettingsSandbox sandbox;
    const std::vector<std::vector<std::string>> inputs = {
        {"2024-03-05"},
        {"5.3.2024"},
        {"--gdn", "161214"},
        {"2024-02-21", "--julian"},
        {"--btdate", "05 03 e8 07"},
        {"--sqdate", "e8,07,03,00,05,00"},
        {"--gwdate", "07e80305"},
    };
    for (auto args : inputs) {
        args.insert(args.begin(), "date");
        const auto result = runCli(args);
        EXPECT_EQ(result.status, 0) << args[1] << ": " << result.err;
        EXPECT_EQ(result.out, MARCH_5_2024) << args[1];
    }
    const auto beforeReform = runCli({"date", "--gdn", "-1"});
    EXPECT_NE(
        beforeReform.out.find("weekday 4 Thursday\ngregorian 1582-10-14\njulian 1582-10-04\n"),
        std::string::npos)
        << beforeReform.out;
    const auto farAway = runCli({"date", "--gdn", "-2000000000"});
    EXPECT_EQ(farAway.status, 0);
    EXPECT_NE(farAway.out.find("btdate -\n"), std::string::npos);
    EXPECT_EQ(runCli({"date"}).status, 0); // today
    // A negative year, after "--" as without it; its day number reads back
    // as the same date.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"date", "--", "-44-03-15"}, {"date", "-44-03-15"}}) {
        const auto caesar = runCli(args);
        EXPECT_EQ(caesar.status, 0) << caesar.err;
        EXPECT_NE(caesar.out.find("day_number -594098\nweekday 4 Thursday\ngregorian -044-03-15\n"),
                  std::string::npos)
            << caesar.out;
    }
    EXPECT_NE(runCli({"date", "--gdn", "-594098"}).out.find("gregorian -044-03-15\n"),
              std::string::npos);
}

TEST(DateCommand, RefusesDaysThatDoNotExist) {
    velkora::test::SettingsSandbox sandbox;
    const std::pair<std::vector<std::string>, const char*> bad[] = {
        {{"date", "1900-02-29"}, "no such date in the Gregorian calendar"},
        {{"date", "yesterday"}, "is no date"},
        {{"date", "--btdate", "05 03 e8"}, "takes 4 bytes"},
        {{"date", "--gwdate", "zz"}, "no list of hexadecimal bytes"},
        {{"date", "--btdate", "00000000"}, "no such date"}, // the empty date
        {{"date", "--gdn", "1", "2024-01-01"}, "(see --help)"},
    };
    for (const auto& [args, cause] : bad) {
        const auto result = runCli(args);
        EXPECT_GT(result.status, 0) << args[1];
        EXPECT_TRUE(result.out.empty()) << result.out;
        EXPECT_EQ(result.err.rfind("velkora: ", 0), 0u) << result.err;
        EXPECT_NE(result.err.find(cause), std::string::npos) << result.err;
    }
    EXPECT_EQ(runCli({"date", "1900-02-29", "--julian"}).status, 0);
    const auto help = runCli({"date", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--gwdate"), std::string::npos);
}

} // namespace
