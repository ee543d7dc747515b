#include "Platform/Clock.h"

#include <chrono>
#include <ctime>

namespace velkora::platform {
namespace {
std::function<SystemTime()>& installedClock() {
    static std::function<SystemTime()> clock;
    return clock;
}

SystemTime systemNow(bool local) {
    if (installedClock()) return installedClock()();
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    if (local)
        localtime_r(&seconds, &tm);
    else
        gmtime_r(&seconds, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1,           tm.tm_mday, tm.tm_hour, tm.tm_min,
            tm.tm_sec,         static_cast<int>(millis)};
}
} // namespace

SystemTime utcNow() {
    return systemNow(false);
}

SystemTime localNow() {
    return systemNow(true);
}

void setClock(std::function<SystemTime()> clock) {
    installedClock() = std::move(clock);
}

} // namespace velkora::platform
