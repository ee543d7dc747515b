// velkora date: one day in every form the library knows: its day number,
// weekday, Gregorian and Julian date, the user's short-date text and the
// compact date records with their bytes.
#include "Command.h"
#include "HexBytes.h"

#include "velkora/Dates.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>

namespace velkora::cli {
namespace {

struct DateOptions {
    std::string date;
    std::optional<int> gdn;
    std::string btdateBytes;
    std::string sqdateBytes;
    std::string gwdateBytes;
    bool julian = false;
};

struct Ymd {
    int year = 0;
    int month = 0;
    int day = 0;
};

const char* const WEEKDAYS[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                "Thursday", "Friday", "Saturday"};

int dayNumber(const Ymd& d, CALENDARTYPE type, const std::string& given) {
    const int gdn = Date_DateToGdn(d.year, d.month, d.day, type);
    if (gdn == DATE_INVALID_GDN)
        fail(given + ": no such date in the " + (type == CALENDAR_JULIAN ? "Julian" : "Gregorian") +
             " calendar");
    return gdn;
}

// "YYYY-MM-DD" (a year may be negative), else the "D.M.YYYY" of the
// compact records.
Ymd parseDate(const std::string& text) {
    Ymd d;
    const char* p = text.c_str();
    const char* end = p + text.size();
    const auto number = [&](int& out) {
        const auto [next, ec] = std::from_chars(p, end, out);
        const bool ok = ec == std::errc() && next != p;
        p = next;
        return ok;
    };
    if (number(d.year) && p < end && *p == '-' && (++p, number(d.month)) && p < end && *p == '-' &&
        (++p, number(d.day)) && p == end)
        return d;
    btdate compact{};
    if (btdate_fromstr(text.c_str(), &compact) == 0)
        return {compact.year, compact.month, compact.day};
    fail("\"" + text + "\" is no date: give YYYY-MM-DD or D.M.YYYY");
}

template <typename Record> Record recordFrom(const std::string& text, const char* kind) {
    const std::string bytes = parseHexBytes(text, std::string("--") + kind);
    if (bytes.size() != sizeof(Record))
        fail(std::string("--") + kind + " takes " + std::to_string(sizeof(Record)) + " bytes");
    Record record{};
    std::memcpy(&record, bytes.data(), sizeof record);
    return record;
}

template <typename Record> std::string hexOf(const Record& record) {
    return formatHexBytes(&record, sizeof record);
}

std::string iso(const Ymd& d) {
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
    return text;
}

Ymd dateOf(int gdn, CALENDARTYPE type) {
    Ymd d;
    Date_GdnToDate(gdn, &d.year, &d.month, &d.day, type);
    return d;
}

// The day number the options name; today without any.
int chosenDay(const DateOptions& o) {
    if (o.gdn) return *o.gdn;
    const auto type = o.julian ? CALENDAR_JULIAN : CALENDAR_GREGORIAN;
    if (!o.date.empty()) return dayNumber(parseDate(o.date), type, o.date);
    if (!o.btdateBytes.empty()) {
        const auto b = recordFrom<btdate>(o.btdateBytes, "btdate");
        return dayNumber({b.year, b.month, b.day}, CALENDAR_GREGORIAN, "--btdate " + o.btdateBytes);
    }
    if (!o.sqdateBytes.empty()) {
        const auto s = recordFrom<sqdate>(o.sqdateBytes, "sqdate");
        return dayNumber({s.year, s.month, s.day}, CALENDAR_GREGORIAN, "--sqdate " + o.sqdateBytes);
    }
    if (!o.gwdateBytes.empty()) {
        const auto g = recordFrom<gwdate>(o.gwdateBytes, "gwdate");
        return dayNumber({gwdategetyear(&g), g.month, g.day}, CALENDAR_GREGORIAN,
                         "--gwdate " + o.gwdateBytes);
    }
    btdate today{};
    btdate_today(&today);
    return dayNumber({today.year, today.month, today.day}, CALENDAR_GREGORIAN, "today");
}

void runDate(const DateOptions& o) {
    const int gdn = chosenDay(o);
    const Ymd g = dateOf(gdn, CALENDAR_GREGORIAN);
    std::cout << "day_number " << gdn << '\n';
    std::cout << "weekday " << Date_DayOfWeek(gdn) << ' ' << WEEKDAYS[Date_DayOfWeek(gdn)] << '\n';
    std::cout << "gregorian " << iso(g) << '\n';
    std::cout << "julian " << iso(dateOf(gdn, CALENDAR_JULIAN)) << '\n';
    std::cout << "short_date " << Date_ToStr(g.year, g.month, g.day) << '\n';
    // The compact records hold the years of their text form.
    if (g.year < 1 || g.year > 9999) {
        std::cout << "text -\nbtdate -\nsqdate -\ngwdate -\n";
        return;
    }
    const btdate b{static_cast<uint8_t>(g.day), static_cast<uint8_t>(g.month),
                   static_cast<int16_t>(g.year)};
    const sqdate s{static_cast<int16_t>(g.year), static_cast<int16_t>(g.month),
                   static_cast<int16_t>(g.day)};
    gwdate w{};
    btdatetogwdate(&b, &w);
    char text[COMPACT_DATE_TEXT_SIZE];
    std::cout << "text " << btdate_tostr(&b, text) << '\n';
    std::cout << "btdate " << hexOf(b) << '\n';
    std::cout << "sqdate " << hexOf(s) << '\n';
    std::cout << "gwdate " << hexOf(w) << '\n';
}

const CommandRegistration dateCommand([](CLI::App& app) {
    static DateOptions options;
    auto* cmd = app.add_subcommand(
        "date", "Convert a day between day number, weekday, calendar dates and date records");
    cmd->footer("Prints the day number (0 is 15 October 1582), the weekday (0 Sunday ... 6 "
                "Saturday), the Gregorian and the Julian date, the short-date text in the "
                "user's pattern (setting \"Control Panel\\International\\sShortDate\", see "
                "velkora settings), the dd.mm.yyyy text and the bytes of the btdate, sqdate and "
                "gwdate records. Without any input: today.");
    // The date is the command's own positional, so that "--" lets it start
    // with a minus sign (a negative year); the other forms exclude it.
    auto* date = cmd->add_option("DATE", options.date, "YYYY-MM-DD or D.M.YYYY");
    auto* input = cmd->add_option_group("input", "The day, in one of these forms instead of DATE");
    for (auto* form :
         {input->add_option("--gdn", options.gdn, "Day number"),
          input->add_option("--btdate", options.btdateBytes, "btdate bytes: day month year(2, LE)"),
          input->add_option("--sqdate", options.sqdateBytes,
                            "sqdate bytes: year month day (2 each, LE)"),
          input->add_option("--gwdate", options.gwdateBytes,
                            "gwdate bytes: year(2, BE) month day")})
        date->excludes(form);
    input->require_option(0, 1);
    cmd->add_flag("--julian", options.julian, "DATE is a date of the Julian calendar");
    cmd->callback([] { runDate(options); });
});

} // namespace
} // namespace velkora::cli
