// The compact date records of host data: btdate, sqdate and gwdate. Their
// arithmetic goes through Gregorian day numbers, so every month and leap year
// is the calendar's own.
#include "velkora/Dates.h"

#include "Platform/Clock.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

struct Ymd {
    int year = 0;
    int month = 0;
    int day = 0;
};

Ymd ymdOf(const btdate& d) {
    return {d.year, d.month, d.day};
}
Ymd ymdOf(const sqdate& d) {
    return {d.year, d.month, d.day};
}

void store(const Ymd& v, btdate* d) {
    d->day = static_cast<uint8_t>(v.day);
    d->month = static_cast<uint8_t>(v.month);
    d->year = static_cast<int16_t>(v.year);
}
void store(const Ymd& v, sqdate* d) {
    d->year = static_cast<int16_t>(v.year);
    d->month = static_cast<int16_t>(v.month);
    d->day = static_cast<int16_t>(v.day);
}

constexpr int MIN_TEXT_YEAR = 1;
constexpr int MAX_TEXT_YEAR = 9999;

Ymd today() {
    const auto now = velkora::platform::localNow();
    return {now.year, now.month, now.day};
}

// "dd.mm.yyyy": day and month zero-padded to two places, the year blank-padded
// to four.
char* formatDate(const Ymd& v, char* out) {
    if (v.year == 0 && v.month == 0 && v.day == 0) {
        out[0] = '\0';
        return out;
    }
    std::snprintf(out, COMPACT_DATE_TEXT_SIZE, "%02d.%02d.%4d", v.day, v.month, v.year);
    return out;
}

// A field of "d.m.yyyy": blanks, then digits up to `end` (or the end of the
// text for the year, where trailing blanks may follow).
bool readField(const char* from, const char* end, int maxDigits, int& value) {
    while (from < end && *from == ' ')
        ++from;
    int digits = 0;
    value = 0;
    for (; from < end && std::isdigit(static_cast<unsigned char>(*from)); ++from, ++digits) {
        if (digits == maxDigits) return false;
        value = value * 10 + (*from - '0');
    }
    while (from < end && std::isspace(static_cast<unsigned char>(*from)))
        ++from;
    return digits > 0 && from == end;
}

bool parseDate(const char* text, Ymd& v) {
    if (!text) return false;
    const char* first = std::strchr(text, '.');
    if (!first || first - text < 1 || first - text > 2) return false;
    const char* second = std::strchr(first + 1, '.');
    if (!second || second - first - 1 < 1 || second - first - 1 > 2) return false;
    if (!readField(text, first, 2, v.day) || !readField(first + 1, second, 2, v.month) ||
        !readField(second + 1, second + 1 + std::strlen(second + 1), 5, v.year))
        return false;
    return v.year >= MIN_TEXT_YEAR && v.year <= MAX_TEXT_YEAR &&
           Date_DateToGdn(v.year, v.month, v.day, CALENDAR_GREGORIAN) != DATE_INVALID_GDN;
}

int compare(const Ymd& a, const Ymd& b) {
    if (a.year != b.year) return a.year - b.year;
    if (a.month != b.month) return a.month - b.month;
    return a.day - b.day;
}

int gdnOf(const Ymd& v) {
    return Date_DateToGdn(v.year, v.month, v.day, CALENDAR_GREGORIAN);
}

// The date n days later, or false when the date does not exist or the result
// is beyond the years of a 16-bit record.
bool addDays(Ymd& v, int n) {
    const int gdn = gdnOf(v);
    if (n < 1 || gdn == DATE_INVALID_GDN) return false;
    const long long later = static_cast<long long>(gdn) + n;
    if (later > std::numeric_limits<int>::max()) return false;
    Ymd result;
    Date_GdnToDate(static_cast<int>(later), &result.year, &result.month, &result.day,
                   CALENDAR_GREGORIAN);
    if (result.year > std::numeric_limits<int16_t>::max()) return false;
    v = result;
    return true;
}

int diffInDays(const Ymd& a, const Ymd& b) {
    const int ga = gdnOf(a);
    const int gb = gdnOf(b);
    if (ga == DATE_INVALID_GDN || gb == DATE_INVALID_GDN) return 0;
    return ga - gb;
}

} // namespace

void btdate_today(btdate* date) {
    if (date) store(today(), date);
}

void sqdate_today(sqdate* date) {
    if (date) store(today(), date);
}

void gwtoday(gwdate* date) {
    const Ymd now = today();
    gwinitdate(date, now.day, now.month, now.year);
}

char* btdate_tostr(const btdate* date, char* out) {
    if (!out) return out;
    return date ? formatDate(ymdOf(*date), out) : (out[0] = '\0', out);
}

char* sqdate_tostr(const sqdate* date, char* out) {
    if (!out) return out;
    return date ? formatDate(ymdOf(*date), out) : (out[0] = '\0', out);
}

int btdate_fromstr(const char* text, btdate* date) {
    Ymd v;
    if (!date || !parseDate(text, v)) return -1;
    store(v, date);
    return 0;
}

int sqdate_fromstr(const char* text, sqdate* date) {
    Ymd v;
    if (!date || !parseDate(text, v)) return -1;
    store(v, date);
    return 0;
}

int btdate_cmp(const btdate* a, const btdate* b) {
    return compare(ymdOf(*a), ymdOf(*b));
}

int sqdate_cmp(const sqdate* a, const sqdate* b) {
    return compare(ymdOf(*a), ymdOf(*b));
}

void btdate_plusdays(btdate* date, int n) {
    Ymd v = ymdOf(*date);
    if (addDays(v, n)) store(v, date);
}

void sqdate_plusdays(sqdate* date, int n) {
    Ymd v = ymdOf(*date);
    if (addDays(v, n)) store(v, date);
}

int btdate_diffindays(const btdate* a, const btdate* b) {
    return diffInDays(ymdOf(*a), ymdOf(*b));
}

int sqdate_diffindays(const sqdate* a, const sqdate* b) {
    return diffInDays(ymdOf(*a), ymdOf(*b));
}

void gwinitdate(gwdate* date, int day, int month, int year) {
    if (!date) return;
    const auto y = static_cast<uint16_t>(year);
    date->yearHigh = static_cast<uint8_t>(y >> 8);
    date->yearLow = static_cast<uint8_t>(y & 0xFF);
    date->month = static_cast<uint8_t>(month);
    date->day = static_cast<uint8_t>(day);
}

int gwdategetyear(const gwdate* date) {
    return static_cast<int16_t>(static_cast<uint16_t>(date->yearHigh << 8 | date->yearLow));
}

char* gwdatetostr(const gwdate* date, char* out) {
    btdate b{};
    gwdatetobtdate(date, &b);
    return btdate_tostr(&b, out);
}

int gwstrtodate(const char* text, gwdate* date) {
    btdate b{};
    if (!date || btdate_fromstr(text, &b) != 0) return -1;
    btdatetogwdate(&b, date);
    return 0;
}

void btdatetogwdate(const btdate* from, gwdate* to) {
    gwinitdate(to, from->day, from->month, from->year);
}

int gwdatetobtdate(const gwdate* from, btdate* to) {
    const int year = gwdategetyear(from);
    to->day = from->day;
    to->month = from->month;
    to->year = static_cast<int16_t>(year);
    return year;
}
