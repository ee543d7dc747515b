// Day numbers (day 0 is 15 October 1582, Gregorian), the Julian and
// Gregorian calendars, and dates in the user's short-date pattern.
#include "Bindings.h"
#include "Library.h"

#include "velkora/Dates.h"

#include <string>

namespace velkora::python {
namespace {

// Only these two lowercase names are accepted; "Gregorian" raises ValueError.
CALENDARTYPE calendarOf(const std::string& name) {
    if (name == "gregorian") return CALENDAR_GREGORIAN;
    if (name == "julian") return CALENDAR_JULIAN;
    throw py::value_error("calendar '" + name + "' is neither 'gregorian' nor 'julian'");
}

int dayNumber(int year, int month, int day, const std::string& calendar) {
    // The calendar name is checked first, so a bad name raises ValueError before the library is
    // called.
    const CALENDARTYPE type = calendarOf(calendar);
    LibraryCall call;
    const int gdn = Date_DateToGdn(year, month, day, type);
    // The sentinel result means the library rejected the date. It is turned into a ValueError
    // naming the date and calendar, so callers never receive the sentinel as a day number.
    if (gdn == DATE_INVALID_GDN)
        throw py::value_error(std::to_string(year) + "-" + std::to_string(month) + "-" +
                              std::to_string(day) + " does not exist in the " + calendar +
                              " calendar");
    return gdn;
}

py::tuple dateOf(int gdn, const std::string& calendar) {
    const CALENDARTYPE type = calendarOf(calendar);
    LibraryCall call;
    // The outputs start at 0, and the day number is passed on without any range check of its own.
    int year = 0, month = 0, day = 0;
    Date_GdnToDate(gdn, &year, &month, &day, type);
    return py::make_tuple(year, month, day);
}

} // namespace

void bindDates(py::module_& m) {
    using py::arg;
    m.def("day_number", &dayNumber, arg("year"), arg("month"), arg("day"),
          arg("calendar") = "gregorian",
          "The day number of a date (day 0: 15 October 1582 Gregorian); ValueError for a date "
          "that does not exist in the calendar ('gregorian' or 'julian').");
    m.def("date_of_day_number", &dateOf, arg("day_number"), arg("calendar") = "gregorian",
          "(year, month, day) of a day number in the calendar.");
    m.def(
        "weekday",
        [](int gdn) {
            LibraryCall call;
            // Returns the library's integer as it is; the docstring gives its mapping to weekdays.
            return Date_DayOfWeek(gdn);
        },
        arg("day_number"), "The weekday of a day number: 0 Sunday ... 6 Saturday.");
    m.def(
        "is_leap_year",
        [](int year, const std::string& calendar) {
            const CALENDARTYPE type = calendarOf(calendar);
            LibraryCall call;
            return Date_IsLeapYearCal(year, type);
        },
        arg("year"), arg("calendar") = "gregorian", "True for a leap year of the calendar.");
    m.def(
        "short_date",
        [](int year, int month, int day) {
            LibraryCall call;
            // The result is copied into a std::string before the lambda returns, so Python gets
            // its own copy of the text.
            return std::string(Date_ToStr(year, month, day));
        },
        arg("year"), arg("month"), arg("day"),
        "The date in the user's short-date pattern (settings; 'd/m/y' when unset).");
}

} // namespace velkora::python
