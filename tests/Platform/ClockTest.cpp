#include "Platform/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

using namespace velkora::platform;

namespace {

int minuteOfDay(const SystemTime& t) {
    return t.hour * 60 + t.minute;
}

TEST(Clock, LocalTimeFollowsTheTimeZone) {
    const char* saved = std::getenv("TZ");
    const std::string previous = saved ? saved : "";
    ::setenv("TZ", "<+0330>-3:30", 1);
    ::tzset();
    const SystemTime local = localNow();
    const SystemTime utc = utcNow();
    if (saved)
        ::setenv("TZ", previous.c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
    // 3 h 30 min ahead of UTC (a minute boundary may pass between the calls).
    const int ahead = (minuteOfDay(local) - minuteOfDay(utc) + 1440) % 1440;
    EXPECT_TRUE(ahead == 210 || ahead == 209) << ahead;
}

TEST(Clock, AnInstalledClockAnswersBoth) {
    setClock([] { return SystemTime{2026, 12, 13, 1, 2, 3, 4}; });
    EXPECT_EQ(localNow().year, 2026);
    EXPECT_EQ(utcNow().second, 3);
    setClock({});
    EXPECT_GE(localNow().year, 2024);
}

} // namespace
