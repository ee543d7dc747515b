#pragma once
// Wall-clock time in UTC and local time with milliseconds, replaceable for
// tests.
#include <functional>

namespace velkora::platform {

struct SystemTime {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// The current UTC time (or the test clock's answer while one is installed).
SystemTime utcNow();

// The current local time (or the test clock's answer while one is installed).
SystemTime localNow();

// Installs a clock that utcNow() and localNow() answer from; an empty function restores the system
// clock.
void setClock(std::function<SystemTime()> clock);

} // namespace velkora::platform
