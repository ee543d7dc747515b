#include "velkora/Dates.h"

#include "Platform/Clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string text(const btdate& d) {
    char out[COMPACT_DATE_TEXT_SIZE];
    return btdate_tostr(&d, out);
}

std::string text(const sqdate& d) {
    char out[COMPACT_DATE_TEXT_SIZE];
    return sqdate_tostr(&d, out);
}

TEST(CompactDates, TextsAndTheEmptyDate) {
    EXPECT_EQ(text(btdate{5, 3, 2024}), "05.03.2024");
    EXPECT_EQ(text(btdate{0, 0, 0}), "");
    EXPECT_EQ(text(sqdate{999, 1, 2}), "02.01. 999");
    EXPECT_EQ(text(sqdate{-32768, -32768, -32768}), "-32768.-32768.-32768");
    char out[COMPACT_DATE_TEXT_SIZE];
    gwdate g{};
    gwinitdate(&g, 5, 3, 2024);
    EXPECT_STREQ(gwdatetostr(&g, out), "05.03.2024");
}

TEST(CompactDates, ReadsOnlyDatesThatExist) {
    const std::pair<const char*, int> cases[] = {
        {"5.3.2024", 0},    {"05.03.2024", 0}, {"29.2.2024", 0},  {" 2.01. 999", 0},
        {"1.1.1", 0},       {"31.12.9999", 0}, {"5.3.2024 ", 0},  {"123.3.2024", -1},
        {"5..2024", -1},    {".3.2024", -1},   {"5.3", -1},       {"5.3.", -1},
        {"", -1},           {"a.3.2024", -1},  {"5.3.2024x", -1}, {"5.3.-2024", -1},
        {"29.2.2023", -1},  {"29.2.2100", -1}, {"31.4.2024", -1}, {"0.1.2024", -1},
        {"1.13.2024", -1},  {"1.1.0", -1},     {"1.1.10000", -1}, {"1.1.99999999999", -1},
        {"1.100.2024", -1},
    };
    for (const auto& [input, expected] : cases) {
        btdate b{7, 7, 7};
        sqdate s{7, 7, 7};
        EXPECT_EQ(btdate_fromstr(input, &b), expected) << input;
        EXPECT_EQ(sqdate_fromstr(input, &s), expected) << input;
        if (expected != 0) {
            EXPECT_EQ(text(b), "07.07.   7") << input; // untouched on failure
            EXPECT_EQ(text(s), "07.07.   7") << input;
        }
    }
    btdate b{};
    ASSERT_EQ(btdate_fromstr("5.3.2024", &b), 0);
    EXPECT_EQ(text(b), "05.03.2024");
    sqdate s{};
    ASSERT_EQ(sqdate_fromstr("02.01. 999", &s), 0);
    EXPECT_EQ(text(s), "02.01. 999");
    EXPECT_EQ(btdate_fromstr(nullptr, &b), -1);
}

TEST(CompactDates, AddingDaysFollowsTheGregorianCalendar) {
    struct Case {
        btdate from;
        int days;
        const char* expected;
    };
    const Case cases[] = {
        {{28, 2, 2000}, 1, "29.02.2000"},        {{28, 2, 1900}, 1, "01.03.1900"},
        {{28, 2, 2100}, 1, "01.03.2100"},        {{28, 2, 2024}, 2, "01.03.2024"},
        {{31, 12, 2023}, 1, "01.01.2024"},       {{1, 1, 2024}, 366, "01.01.2025"},
        {{1, 1, 2024}, 0, "01.01.2024"},         {{1, 1, 2024}, -5, "01.01.2024"},
        {{31, 2, 2024}, 1, "31.02.2024"},    // no such date: left as it is
        {{31, 12, 32767}, 1, "31.12.32767"}, // beyond the record's years
        {{1, 1, 2024}, INT32_MAX, "01.01.2024"},
    };
    for (const Case& c : cases) {
        btdate b = c.from;
        btdate_plusdays(&b, c.days);
        EXPECT_EQ(text(b), c.expected) << text(c.from) << " + " << c.days;
        sqdate s{c.from.year, c.from.month, c.from.day};
        sqdate_plusdays(&s, c.days);
        EXPECT_EQ(text(s), c.expected) << text(c.from) << " + " << c.days;
    }
}

TEST(CompactDates, DifferencesAndComparisons) {
    const btdate march{1, 3, 2024}, february{1, 2, 2024};
    EXPECT_EQ(btdate_diffindays(&march, &february), 29);
    EXPECT_EQ(btdate_diffindays(&february, &march), -29);
    const btdate march2000{1, 3, 2000}, february2000{1, 2, 2000};
    EXPECT_EQ(btdate_diffindays(&march2000, &february2000), 29);
    const sqdate a{1900, 3, 1}, b{1900, 2, 1}, c{2023, 12, 31}, d{1583, 1, 1};
    EXPECT_EQ(sqdate_diffindays(&a, &b), 28);
    EXPECT_EQ(sqdate_diffindays(&c, &d), 161071);
    const btdate nonexistent{30, 2, 2024};
    EXPECT_EQ(btdate_diffindays(&nonexistent, &march), 0);

    const btdate x{5, 3, 2024}, y{9, 1, 2022};
    EXPECT_EQ(btdate_cmp(&x, &y), 2);
    EXPECT_EQ(btdate_cmp(&y, &x), -2);
    const sqdate p{2024, 3, 5}, q{2024, 7, 5}, r{2024, 3, 1};
    EXPECT_EQ(sqdate_cmp(&p, &q), -4);
    EXPECT_EQ(sqdate_cmp(&p, &r), 4);
    EXPECT_EQ(sqdate_cmp(&p, &p), 0);
}

TEST(CompactDates, GwdateBytesOrderByDate) {
    gwdate early{}, late{}, negative{};
    gwinitdate(&early, 31, 12, 2023);
    gwinitdate(&late, 1, 1, 2024);
    EXPECT_LT(std::memcmp(&early, &late, sizeof early), 0);
    const uint8_t bytes[] = {0x07, 0xE8, 1, 1};
    EXPECT_EQ(std::memcmp(&late, bytes, 4), 0);
    EXPECT_EQ(gwdategetyear(&late), 2024);
    gwinitdate(&negative, 1, 1, -1);
    EXPECT_EQ(gwdategetyear(&negative), -1);

    btdate b{};
    EXPECT_EQ(gwdatetobtdate(&late, &b), 2024);
    EXPECT_EQ(text(b), "01.01.2024");
    gwdate back{};
    btdatetogwdate(&b, &back);
    EXPECT_EQ(std::memcmp(&back, &late, 4), 0);
    gwdate parsed{};
    EXPECT_EQ(gwstrtodate("31.12.2023", &parsed), 0);
    EXPECT_EQ(std::memcmp(&parsed, &early, 4), 0);
    EXPECT_EQ(gwstrtodate("31.13.2023", &parsed), -1);
    EXPECT_EQ(std::memcmp(&parsed, &early, 4), 0);
}

TEST(CompactDates, TodayIsTheLocalDate) {
    velkora::platform::setClock([] { return velkora::platform::SystemTime{2024, 2, 29, 23}; });
    btdate b{};
    sqdate s{};
    gwdate g{};
    btdate_today(&b);
    sqdate_today(&s);
    gwtoday(&g);
    velkora::platform::setClock({});
    EXPECT_EQ(text(b), "29.02.2024");
    EXPECT_EQ(text(s), "29.02.2024");
    char out[COMPACT_DATE_TEXT_SIZE];
    EXPECT_STREQ(gwdatetostr(&g, out), "29.02.2024");
}

} // namespace
