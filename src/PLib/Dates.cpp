// Calendar dates and day numbers in the Julian and the Gregorian calendar.
// Month lengths are computed per call, so conversions share no state.
#include "velkora/Dates.h"

#include <cstdint>
#include <limits>

namespace {

// Days from 1 January of year 1 (day 0) to 15 October 1582 in the Gregorian
// calendar; the Julian calendar is two days further on at year 1.
constexpr int64_t GREGORIAN_EPOCH = 577736;
constexpr int64_t JULIAN_SHIFT = 2;

constexpr int64_t floorDiv(int64_t a, int64_t b) {
    const int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

int monthLength(int year, int month, CALENDARTYPE type) {
    static constexpr int days[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return days[month] + (month == 2 && Date_IsLeapYearCal(year, type) ? 1 : 0);
}

int daysBeforeMonth(int year, int month, CALENDARTYPE type) {
    int days = 0;
    for (int m = 1; m < month; ++m)
        days += monthLength(year, m, type);
    return days;
}

} // namespace

bool Date_IsLeapYearCal(int year, CALENDARTYPE type) {
    if (year % 4 != 0) return false;
    if (type == CALENDAR_JULIAN) return true;
    return year % 100 != 0 || year % 400 == 0;
}

bool Date_IsLeapYear(int year) {
    return Date_IsLeapYearCal(year, CALENDAR_GREGORIAN);
}

int Date_DateToGdn(int year, int month, int day, CALENDARTYPE type) {
    if (day < 1 || day > monthLength(year, month, type)) return DATE_INVALID_GDN;
    const int64_t y = int64_t{year} - 1;
    int64_t n = y * 365 + floorDiv(y, 4);
    if (type == CALENDAR_JULIAN)
        n -= JULIAN_SHIFT;
    else
        n += floorDiv(y, 400) - floorDiv(y, 100);
    n += daysBeforeMonth(year, month, type) + day - 1 - (GREGORIAN_EPOCH - 1);
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        return DATE_INVALID_GDN;
    return static_cast<int>(n);
}

void Date_GdnToDate(int gdn, int* year, int* month, int* day, CALENDARTYPE type) {
    const bool julian = type == CALENDAR_JULIAN;
    // n counts days from 1 January of year 1 in the calendar asked for.
    int64_t n = int64_t{gdn} + GREGORIAN_EPOCH - 1 + (julian ? JULIAN_SHIFT : 0);
    const int64_t cycleDays = julian ? 146100 : 146097;
    const int64_t centuryDays = julian ? 36525 : 36524;
    const int64_t cycles = floorDiv(n, cycleDays);
    n -= cycles * cycleDays;
    // The last day of a Gregorian 400-year cycle is day 366 of its last year,
    // as is the last day of every fourth year: both stay in the year before.
    int64_t centuries = n / centuryDays;
    if (centuries == 4) centuries = 3;
    n -= centuries * centuryDays;
    const int64_t quads = n / 1461;
    n -= quads * 1461;
    int64_t years = n / 365;
    if (years == 4) years = 3;
    n -= years * 365;

    const int y = static_cast<int>(cycles * 400 + centuries * 100 + quads * 4 + years + 1);
    int m = 1;
    int d = static_cast<int>(n) + 1;
    while (m < 12 && d > monthLength(y, m, type))
        d -= monthLength(y, m++, type);
    if (year) *year = y;
    if (month) *month = m;
    if (day) *day = d;
}

int Date_DayOfWeek(int gdn) {
    return (gdn % 7 + 12) % 7;
}
