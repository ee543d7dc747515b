#include "DemoDeviceRows.h"

#include <cctype>

namespace velkora::cli {
namespace {

std::string positionText(const DeviceSelection& row, const ReportLanguage& l) {
    if (!row.point.has_position) return "";
    const std::string unit = l.fromCatalogue(row.positionUnit);
    const bool word = !unit.empty() && std::isalpha(static_cast<unsigned char>(unit[0]));
    return l.number(row.point.position, 1) + (word ? " " : "") + unit;
}

// The volume flow in l/s, with the outlet velocity of a device rated by
// it; a velocity the report cannot turn into l/s stands in its own unit,
// marked.
std::string flowValue(const DeviceSelection& row, const ReportLanguage& l, ReportNotes& notes) {
    const std::string velocity = l.number(row.ratedFlow, 1) + " " + l.text(kTextUnitVelocity);
    if (!row.data.velocity_based) return l.number(row.ratedFlow, 1);
    if (row.volumeFlow) return l.number(*row.volumeFlow, 1) + " (" + velocity + ")";
    return notes.marked(velocity, l.text(kTextNoVolumeFlow));
}

// The flow, marked when it lies outside the device's data.
std::string flowCell(const DeviceSelection& row, const ReportLanguage& l, ReportNotes& notes) {
    std::string cell = flowValue(row, l, notes);
    if (!row.point.outside_data) return cell;
    const std::string unit = l.text(row.data.velocity_based ? kTextUnitVelocity : kTextUnitFlow);
    return notes.marked(
        cell, l.format(kTextOutsideData, {l.number(row.data.header.qmin, 1),
                                          l.number(row.data.header.qmax, 1) + " " + unit}));
}

// The pressure drop, marked when the device does not take up the pressure
// asked of it.
std::string pressureCell(const DeviceSelection& row, const ReportLanguage& l, ReportNotes& notes) {
    const FlowOperatingPoint& p = row.point;
    if (!row.hasPressureData()) return "";
    const std::string cell = l.number(p.dp, 1);
    if (!row.pressureMissed()) return cell;
    return notes.marked(
        cell, l.format(kTextPressureMissed, {l.number(row.device.pressure, 1),
                                             l.number(p.dp_min, 1), l.number(p.dp_max, 1)}));
}

} // namespace

std::vector<ReportColumn> deviceColumns(const ReportLanguage& l) {
    const std::string level = l.text(kTextUnitLevelA);
    return {{l.text(kTextTag), "", false},
            {l.text(kTextProductCode), "", false},
            {l.text(kTextQuantity), ""},
            {l.text(kTextAirFlow), l.text(kTextUnitFlow)},
            {l.text(kTextNeckVelocity), l.text(kTextUnitVelocity)},
            {l.text(kTextPressureDrop), l.text(kTextUnitPressure)},
            {"LwA", level},
            {"LpA", level},
            {l.text(kTextThrow), l.text(kTextUnitLength)},
            {l.text(kTextDamperPosition), ""}};
}

std::vector<std::string> deviceRow(const DeviceSelection& row, const ReportLanguage& l,
                                   ReportNotes& notes) {
    const FlowOperatingPoint& p = row.point;
    const bool sound = p.lw_result == 0;
    const std::optional<double> neck = row.neckVelocity();
    return {l.fromProject(row.tag),
            row.device.code,
            std::to_string(row.device.quantity),
            flowCell(row, l, notes),
            neck ? l.number(*neck, 1) : "",
            pressureCell(row, l, notes),
            sound ? l.number(p.lwa, 1) : "",
            sound ? l.number(p.lpa, 1) : "",
            p.throw_length > 0 ? l.number(p.throw_length, 2) : "",
            positionText(row, l)};
}

} // namespace velkora::cli
