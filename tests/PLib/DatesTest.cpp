#include "velkora/Dates.h"
#include "velkora/Registry.h"

#include "support/RunTool.h"
#include "support/SettingsSandbox.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using velkora::test::runTool;
using velkora::test::SettingsSandbox;
using velkora::test::TempDir;
using velkora::test::writeFile;

// Python's proleptic Gregorian ordinal of 15 October 1582, day number 0.
constexpr int ORDINAL_OF_DAY_ZERO = 577736;

struct MonthStart {
    int year, month, ordinal, isoWeekday;
};

// The first day of every month of the years 1583 to 9999 (and of January
// 10000's stand-in, 31 December 9999 + 1) from Python's calendar.
std::vector<MonthStart> pythonMonthStarts() {
    TempDir dir;
    const std::string script = dir.file("months.py");
    writeFile(script, "import datetime\n"
                      "for y in range(1583, 10000):\n"
                      "    for m in range(1, 13):\n"
                      "        d = datetime.date(y, m, 1)\n"
                      "        print(y, m, d.toordinal(), d.isoweekday())\n"
                      "print(10000, 1, datetime.date(9999, 12, 31).toordinal() + 1, 0)\n");
    int status = -1;
    std::istringstream in(runTool("/usr/bin/python3 " + script, &status));
    EXPECT_EQ(status, 0);
    std::vector<MonthStart> starts;
    MonthStart s{};
    while (in >> s.year >> s.month >> s.ordinal >> s.isoWeekday)
        starts.push_back(s);
    return starts;
}

TEST(Dates, EveryDayFrom1583To9999AgreesWithPython) {
    const auto starts = pythonMonthStarts();
    ASSERT_EQ(starts.size(), (9999 - 1583 + 1) * 12 + 1u);
    for (size_t i = 0; i + 1 < starts.size(); ++i) {
        const MonthStart& s = starts[i];
        const int first = s.ordinal - ORDINAL_OF_DAY_ZERO;
        const int length = starts[i + 1].ordinal - s.ordinal;
        ASSERT_EQ(Date_DateToGdn(s.year, s.month, 1, CALENDAR_GREGORIAN), first)
            << s.year << '-' << s.month;
        ASSERT_EQ(Date_DayOfWeek(first), s.isoWeekday % 7) << s.year << '-' << s.month;
        ASSERT_EQ(Date_DateToGdn(s.year, s.month, length, CALENDAR_GREGORIAN), first + length - 1);
        ASSERT_EQ(Date_DateToGdn(s.year, s.month, length + 1, CALENDAR_GREGORIAN),
                  DATE_INVALID_GDN);
        for (int day = 1; day <= length; ++day) {
            int y = 0, m = 0, d = 0;
            Date_GdnToDate(first + day - 1, &y, &m, &d, CALENDAR_GREGORIAN);
            ASSERT_TRUE(y == s.year && m == s.month && d == day) << y << '-' << m << '-' << d;
        }
    }
}

struct CalendarCase {
    int year, month, day;
    CALENDARTYPE type;
    int gdn;
    int weekday;
};

TEST(Dates, PublishedDatesAndBothCalendars) {
    const CalendarCase cases[] = {
        {1582, 10, 15, CALENDAR_GREGORIAN, 0, 5}, // the first Gregorian day, a Friday
        {1582, 10, 5, CALENDAR_JULIAN, 0, 5},     // the same day in the Julian calendar
        {1582, 10, 4, CALENDAR_JULIAN, -1, 4},    // the last Julian day, a Thursday
        {2000, 1, 1, CALENDAR_GREGORIAN, 152384, 6},
        {1999, 12, 19, CALENDAR_JULIAN, 152384, 6}, // 13 days behind in 2000
        {1917, 11, 7, CALENDAR_GREGORIAN, 122379, 3},
        {1917, 10, 25, CALENDAR_JULIAN, 122379, 3}, // the October Revolution
        {1643, 1, 4, CALENDAR_GREGORIAN, 21996, 0},
        {1642, 12, 25, CALENDAR_JULIAN, 21996, 0}, // Newton's birth, a Sunday
        {1, 1, 1, CALENDAR_GREGORIAN, -577735, 1},
        {1, 1, 1, CALENDAR_JULIAN, -577737, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" +
                     std::to_string(c.day) + (c.type == CALENDAR_JULIAN ? " J" : " G"));
        EXPECT_EQ(Date_DateToGdn(c.year, c.month, c.day, c.type), c.gdn);
        EXPECT_EQ(Date_DayOfWeek(c.gdn), c.weekday);
        int y = 0, m = 0, d = 0;
        Date_GdnToDate(c.gdn, &y, &m, &d, c.type);
        EXPECT_EQ(std::vector<int>({y, m, d}), std::vector<int>({c.year, c.month, c.day}));
    }
}

TEST(Dates, LeapDaysAndNonexistentDates) {
    EXPECT_EQ(Date_DateToGdn(2023, 2, 29, CALENDAR_GREGORIAN), DATE_INVALID_GDN);
    EXPECT_NE(Date_DateToGdn(2024, 2, 29, CALENDAR_GREGORIAN), DATE_INVALID_GDN);
    EXPECT_EQ(Date_DateToGdn(1900, 2, 29, CALENDAR_GREGORIAN), DATE_INVALID_GDN);
    EXPECT_NE(Date_DateToGdn(1900, 2, 29, CALENDAR_JULIAN), DATE_INVALID_GDN);
    for (const auto& [month, day] : {std::pair{0, 1}, {13, 1}, {1, 0}, {4, 31}, {1, 32}})
        EXPECT_EQ(Date_DateToGdn(2024, month, day, CALENDAR_GREGORIAN), DATE_INVALID_GDN);
    EXPECT_EQ(Date_DateToGdn(2000000000, 1, 1, CALENDAR_GREGORIAN), DATE_INVALID_GDN);
    EXPECT_TRUE(Date_IsLeapYear(2000));
    EXPECT_FALSE(Date_IsLeapYear(2100));
    EXPECT_TRUE(Date_IsLeapYearCal(2100, CALENDAR_JULIAN));
}

TEST(Dates, LastDaysOfCyclesAndDistantDaysRoundTrip) {
    // Every calendar year's last day, the 400-year edge among them, and days
    // before year 1.
    for (const CALENDARTYPE type : {CALENDAR_GREGORIAN, CALENDAR_JULIAN}) {
        for (int year : {-401, -400, -1, 0, 1, 100, 1600, 1700, 2000, 2400}) {
            for (const auto& [month, day] : {std::pair{12, 31}, {2, 28}, {3, 1}, {1, 1}}) {
                const int gdn = Date_DateToGdn(year, month, day, type);
                int y = 0, m = 0, d = 0;
                Date_GdnToDate(gdn, &y, &m, &d, type);
                EXPECT_EQ(std::vector<int>({y, m, d}), std::vector<int>({year, month, day}))
                    << (type == CALENDAR_JULIAN ? "J " : "G ") << gdn;
            }
        }
    }
    for (int gdn : {INT32_MIN, INT32_MIN + 1, INT32_MAX}) {
        int y = 0, m = 0, d = 0;
        Date_GdnToDate(gdn, &y, &m, &d, CALENDAR_GREGORIAN);
        EXPECT_EQ(Date_DateToGdn(y, m, d, CALENDAR_GREGORIAN), gdn);
        EXPECT_GE(Date_DayOfWeek(gdn), 0);
    }
    Date_GdnToDate(0, nullptr, nullptr, nullptr, CALENDAR_JULIAN);
}

TEST(Dates, ShortDateTextFollowsTheUserPattern) {
    SettingsSandbox sandbox;
    EXPECT_STREQ(Date_ToStr(2024, 3, 5), "5/3/24");
    const std::pair<const char*, std::string> cases[] = {
        {"dd.mm.yyyy", "05.03.2024"},
        {"yyyy-MM-dd", "2024-03-05"},
        {"D. M. YY", "5. 3. 24"},
        {"dddd/yyyyyy", "0005/002024"},
        {"[d]", "[5]"},
        {"", ""},
    };
    for (const auto& [pattern, expected] : cases) {
        ASSERT_EQ(Reg_SetStringAtt(HKEY_CURRENT_USER, "Control Panel\\International\\sShortDate",
                                   pattern),
                  1);
        EXPECT_EQ(Date_ToStr(2024, 3, 5), expected) << pattern;
    }
    // Runs as wide as the buffer, and more of them, are cut at its end.
    for (const std::string& pattern :
         {std::string(200, 'd'), std::string(70, 'y') + "dddddddddd", std::string(300, '.')}) {
        Reg_SetStringAtt(HKEY_CURRENT_USER, "Control Panel\\International\\sShortDate",
                         pattern.c_str());
        EXPECT_EQ(std::string(Date_ToStr(2024, 3, 5)).size(), DATE_TEXT_SIZE - 1u);
    }
}

} // namespace
