/*
 * Works out the sound level a room gets from all its devices and prints it. roomSound takes each
 * device row that has sound data and turns its octave-band pressure levels into energy. It weights
 * that energy by the device's quantity, sums it per band and converts the sums back to dB, from
 * which it derives LpA, NR and NC. printRoomSound prints those values as a one-row ReportTable,
 * then adds lines in the unit font that give the attenuation used and each requirement the room
 * sets.
 */
#include "DemoRoomSound.h"

#include "velkora/NoiseRating.h"
#include "velkora/PPrint.h"

#include <cmath>
#include <string>
#include <vector>

namespace velkora::cli {
namespace {

// The headings of the band columns, in the same order as RoomSound::lp.
constexpr int kOctaveHz[FLOW_BANDS] = {63, 125, 250, 500, 1000, 2000, 4000, 8000};

// The equivalent absorption area of the devices' data: 4 dB are 10 m2.
constexpr double kDataAbsorption = 10;

// The verdict compares the unrounded rating with the requirement; the required value prints with
// no decimals and the reached one with one decimal, e.g. required 35 and reached 34.6 give "NR
// 35", met, "NR 34.6".
std::string requirementLine(const ReportLanguage& l, const char* rating, double required,
                            double reached) {
    const std::string verdict = l.text(reached <= required ? kTextMet : kTextNotMet);
    return l.format(kTextRequirement, {std::string(rating) + " " + l.number(required, 0), verdict,
                                       std::string(rating) + " " + l.number(reached, 1)});
}

// The first basis that applies is used: an absorption area the room gives, else the area derived
// from its volume and reverberation time, else the 10 m2 that the devices' data assume.
std::string attenuationLine(const RoomSound& sound, const RoomAcoustics& room,
                            const ReportLanguage& l) {
    const std::string d = l.number(sound.attenuation, 1);
    if (room.absorption > 0)
        return l.format(kTextAttenuationFromArea, {d, l.number(room.absorption, 1)});
    if (room.volume > 0)
        return l.format(kTextAttenuationSabine,
                        {d, l.number(room.absorptionArea(), 1), l.number(room.volume, 1),
                         l.number(room.reverberation, 2)});
    return l.format(kTextAttenuationOfData, {d, l.number(kDataAbsorption, 0)});
}

} // namespace

// Rows whose lw_result is nonzero have no usable sound data and are skipped. Energy adds per band:
// two devices of 30 dB each, or one row with quantity 2, give 10^3 · 2 = 2000, i.e. 33.0 dB.
std::optional<RoomSound> roomSound(std::span<const DeviceSelection> rows) {
    double power[FLOW_BANDS] = {};
    RoomSound sound;
    bool any = false;
    for (const DeviceSelection& row : rows) {
        if (row.point.lw_result != 0) continue;
        any = true;
        // This is overwritten on each counted row, so the attenuation kept is that of the last
        // device with sound data.
        sound.attenuation = row.data.GetRoomDamp();
        float lp[FLOW_BANDS];
        RoomPressureLevels(row.point.lw, row.data.GetRoomDamp(), lp);
        for (int band = 0; band < FLOW_BANDS; ++band)
            power[band] += row.device.quantity * std::pow(10.0, lp[band] / 10.0);
    }
    // With no device counted every band's power stays 0, and log10 of 0 would give minus infinity.
    if (!any) return std::nullopt;
    for (int band = 0; band < FLOW_BANDS; ++band)
        sound.lp[band] = static_cast<float>(10 * std::log10(power[band]));
    sound.lpa = AWeightedLevel(sound.lp);
    sound.nr = NoiseRating(sound.lp);
    sound.nc = NoiseCriterion(sound.lp);
    return sound;
}

void printRoomSound(PPrint* p, const RoomSound& sound, const RoomAcoustics& room,
                    const ReportLanguage& l, const ReportTableFonts& fonts) {
    std::vector<ReportColumn> columns{{l.text(kTextRoomSound), "", false}};
    for (int hz : kOctaveHz)
        columns.push_back({std::to_string(hz), l.text(kTextUnitLevel)});
    columns.push_back({"LpA", l.text(kTextUnitLevelA)});
    columns.push_back({"NR", ""});
    columns.push_back({"NC", ""});
    std::vector<std::string> cells{"Lp"};
    for (float level : sound.lp)
        cells.push_back(l.number(level, 0));
    cells.push_back(l.number(sound.lpa, 1));
    cells.push_back(l.number(sound.nr, 1));
    cells.push_back(l.number(sound.nc, 1));
    // The table is built from its single row, so the column widths fit exactly these cells.
    const ReportTable table(p, columns, fonts, {cells});
    table.printHeading(p);
    table.printRow(p, cells);
    // A single tab at 0 makes the following lines print from the left margin in the unit font.
    p->SetFont(fonts.unit);
    const int tabs[] = {0};
    p->SetTabTable(tabs, 1);
    std::vector<std::string> lines{attenuationLine(sound, room, l)};
    if (room.requiredNR > 0) lines.push_back(requirementLine(l, "NR", room.requiredNR, sound.nr));
    if (room.requiredNC > 0) lines.push_back(requirementLine(l, "NC", room.requiredNC, sound.nc));
    for (const std::string& line : lines) {
        p->PrintText(0, 0, "%s", line.c_str());
        p->NewLine(1);
    }
}

} // namespace velkora::cli
