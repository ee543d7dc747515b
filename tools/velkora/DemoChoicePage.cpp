#include "DemoChoicePage.h"

#include "velkora/PPrint.h"

#include <algorithm>

namespace velkora::cli {
namespace {

// The runners-up shown: the next products that meet the duty.
constexpr size_t kRunnersUp = 3;

size_t runnersUp(const DeviceChoice& choice) {
    return std::min(choice.result.fitting - 1, kRunnersUp);
}

std::string atMost(const ReportLanguage& l, const std::string& amount) {
    return l.format(kTextAtMost, {amount});
}

// "Air flow 100.0 l/s; Pressure drop at most 40.0 Pa; NR at most 30.0; ..."
std::string limitsText(const DeviceSelection& row, const ReportLanguage& l) {
    const SelectionDuty& d = row.choice->request.duty;
    const SelectionResult& r = row.choice->result;
    const std::string level = " " + l.text(kTextUnitLevelA);
    std::string text =
        l.text(kTextAirFlow) + " " + l.number(d.flow, 1) + " " + l.text(kTextUnitFlow);
    if (d.pressure > 0)
        text += "; " + l.text(kTextPressureDrop) + " " + l.number(d.pressure, 1) + " " +
                l.text(kTextUnitPressure);
    const std::pair<std::string, const std::optional<double>*> limits[] = {
        {l.text(kTextPressureDrop), &d.maxPressureDrop},
        {"LwA", &d.maxLwA},
        {"LpA", &d.maxLpA},
        {"NR", &d.maxNR},
        {"NC", &d.maxNC}};
    const std::string units[] = {" " + l.text(kTextUnitPressure), level, level, "", ""};
    for (size_t i = 0; i < std::size(limits); ++i)
        if (*limits[i].second)
            text += "; " + limits[i].first + " " + atMost(l, l.number(**limits[i].second, 1)) +
                    units[i];
    const std::string metre = " " + l.text(kTextUnitLength);
    if (r.minThrow || r.maxThrow)
        text += "; " + l.text(kTextThrow) + " " + (r.minThrow ? l.number(*r.minThrow, 2) : "") +
                " - " + (r.maxThrow ? l.number(*r.maxThrow, 2) : "") + metre;
    return text;
}

std::vector<std::string> runnerUpRow(const SelectionCandidate& c, const ReportLanguage& l) {
    return {c.code, l.number(c.point.dp, 1), c.hasSound ? l.number(c.point.lpa, 1) : "",
            c.hasSound ? l.number(c.nr, 1) : "",
            c.point.throw_length > 0 ? l.number(c.point.throw_length, 2) : ""};
}

} // namespace

int choiceLines(const DeviceSelection& row) {
    if (!row.choice) return 0;
    const size_t shown = runnersUp(*row.choice);
    // The limits line, then the runners-up heading, their table (three
    // heading lines and its rule) and a blank line, or the line saying
    // there are none.
    return static_cast<int>(1 + (shown > 0 ? 6 + shown : 1));
}

void printChoice(PPrint* p, const DeviceSelection& row, const ReportLanguage& l,
                 const ReportTableFonts& fonts) {
    const DeviceChoice& choice = *row.choice;
    p->SetFont(fonts.unit);
    p->PrintText(0, 0, "%s: %s", l.text(kTextChosenByDuty).c_str(), limitsText(row, l).c_str());
    p->NewLine(1);
    const size_t shown = runnersUp(choice);
    if (shown == 0) {
        p->PrintText(0, 0, "%s", l.text(kTextNoRunnerUp).c_str());
        p->NewLine(1);
        return;
    }
    p->SetFont(fonts.heading);
    p->PrintText(0, 0, "%s", l.text(kTextRunnersUp).c_str());
    p->NewLine(1);
    std::vector<std::vector<std::string>> rows;
    for (size_t i = 1; i <= shown; ++i)
        rows.push_back(runnerUpRow(choice.result.candidates[i], l));
    const std::string level = l.text(kTextUnitLevelA);
    const ReportTable table(p,
                            {{l.text(kTextProductCode), "", false},
                             {l.text(kTextPressureDrop), l.text(kTextUnitPressure)},
                             {"LpA", level},
                             {"NR", ""},
                             {l.text(kTextThrow), l.text(kTextUnitLength)}},
                            fonts, rows);
    table.printHeading(p);
    for (const auto& cells : rows)
        table.printRow(p, cells);
    p->NewLine(1); // apart from the octave-band table below
}

} // namespace velkora::cli
