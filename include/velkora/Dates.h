#ifndef VELKORA_DATES_H
#define VELKORA_DATES_H
/// @file
/// Dates. Two groups of functions:
///
/// - Calendar dates and day numbers (`Date_*`): day 0 is 15 October 1582 in
/// the Gregorian calendar, which is 5 October 1582 in the Julian calendar.
/// Day numbers run on across both calendars, so a Julian date turned into a
/// day number and back into a Gregorian date is converted between them.
/// - Three compact date records of host data (`btdate_*`, `sqdate_*`, and
/// the gwdate functions): today's date, "dd.mm.yyyy" texts, comparison,
/// adding days and differences in days. All follow the Gregorian calendar.
/// A record whose fields are all zero is the empty date.
#include "velkora/Export.h"

#include <cstdint>

/// The calendar of a date.
enum CALENDARTYPE { CALENDAR_JULIAN = 1, CALENDAR_GREGORIAN = 2 };

/// What Date_DateToGdn returns for a month or day that does not exist.
constexpr int DATE_INVALID_GDN = -99999999;

/// Size of the short-date text buffer of Date_ToStr, terminator included.
constexpr int DATE_TEXT_SIZE = 80;

/// Bytes a `*_tostr` output needs at most, terminator included.
constexpr int COMPACT_DATE_TEXT_SIZE = 24;

/// Day, month, year (little-endian year in host data).
struct btdate {
    uint8_t day;   ///< 1 to 31
    uint8_t month; ///< 1 to 12
    int16_t year;  ///< full year
};

/// Year, month, day.
struct sqdate {
    int16_t year;  ///< full year
    int16_t month; ///< 1 to 12
    int16_t day;   ///< 1 to 31
};

/// Year most significant byte first, so that comparing two records byte by
/// byte orders them by date.
struct gwdate {
    uint8_t yearHigh; ///< year / 256
    uint8_t yearLow;  ///< year % 256
    uint8_t month;    ///< 1 to 12
    uint8_t day;      ///< 1 to 31
};

static_assert(sizeof(btdate) == 4 && sizeof(sqdate) == 6 && sizeof(gwdate) == 4);

/// @{
/// Leap year in the Julian calendar: every fourth year; in the Gregorian one
/// the centuries are not, unless divisible by 400.
VELKORA_API bool Date_IsLeapYearCal(int year, CALENDARTYPE type);
VELKORA_API bool Date_IsLeapYear(int year);
/// @}

/// Day number of a date, or DATE_INVALID_GDN when the month or the day does
/// not exist in that year and calendar (also for a day number beyond 32 bits).
VELKORA_API int Date_DateToGdn(int year, int month, int day, CALENDARTYPE type);

/// The date of a day number; each output may be null.
VELKORA_API void Date_GdnToDate(int gdn, int* year, int* month, int* day, CALENDARTYPE type);

/// 0 = Sunday ... 6 = Saturday.
VELKORA_API int Date_DayOfWeek(int gdn);

/// The date in the user's short-date pattern (setting "sShortDate" of the key
/// "Control Panel\\International" in the user settings, "d/m/y" when unset): a
/// run of d prints the day, of m the month, of y the year (a run shorter than
/// 3 the year within its century), each zero-padded to the run's width when it
/// is longer than one letter; any other character stands as it is. The text
/// is cut to the buffer. Points to a buffer of DATE_TEXT_SIZE bytes that the
/// next call overwrites.
VELKORA_API const char* Date_ToStr(int year, int month, int day);

/// @{
/// Today's local date.
VELKORA_API void btdate_today(btdate* date);
VELKORA_API void sqdate_today(sqdate* date);
VELKORA_API void gwtoday(gwdate* date);
/// @}

/// @{
/// "dd.mm.yyyy" (years below 1000 keep leading blanks); the empty date gives an
/// empty text. `out` holds COMPACT_DATE_TEXT_SIZE bytes. Returns `out`.
VELKORA_API char* btdate_tostr(const btdate* date, char* out);
VELKORA_API char* sqdate_tostr(const sqdate* date, char* out);
/// @}

/// @{
/// Reads "d.m.yyyy" (day and month of one or two digits, years 1 to 9999);
/// 0, or -1 when the text is not such a date or the date does not exist. The
/// record is written only on success.
VELKORA_API int btdate_fromstr(const char* text, btdate* date);
VELKORA_API int sqdate_fromstr(const char* text, sqdate* date);
/// @}

/// @{
/// a minus b: the difference of the years, else of the months, else of the
/// days.
VELKORA_API int btdate_cmp(const btdate* a, const btdate* b);
VELKORA_API int sqdate_cmp(const sqdate* a, const sqdate* b);
/// @}

/// @{
/// Moves the date n days forward; n < 1, a date that does not exist or a
/// result beyond the record's years leave it unchanged.
VELKORA_API void btdate_plusdays(btdate* date, int n);
VELKORA_API void sqdate_plusdays(sqdate* date, int n);
/// @}

/// @{
/// Days from b to a (positive when a is later); 0 when either date does not
/// exist.
VELKORA_API int btdate_diffindays(const btdate* a, const btdate* b);
VELKORA_API int sqdate_diffindays(const sqdate* a, const sqdate* b);
/// @}

/// Fills a gwdate (null does nothing); the year is kept as 16 bits.
VELKORA_API void gwinitdate(gwdate* date, int day, int month, int year);
/// The year of a gwdate (signed 16 bits).
VELKORA_API int gwdategetyear(const gwdate* date);
/// "dd.mm.yyyy" as btdate_tostr writes it; returns `out`.
VELKORA_API char* gwdatetostr(const gwdate* date, char* out);
/// Reads "d.m.yyyy" as btdate_fromstr does: 0, or -1 (the record unchanged).
VELKORA_API int gwstrtodate(const char* text, gwdate* date);
/// Copies a btdate into a gwdate.
VELKORA_API void btdatetogwdate(const btdate* from, gwdate* to);
/// Copies a gwdate into a btdate; returns the year.
VELKORA_API int gwdatetobtdate(const gwdate* from, btdate* to);

#endif // VELKORA_DATES_H
