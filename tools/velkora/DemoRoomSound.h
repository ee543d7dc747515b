#pragma once
// The sound of a room from all its devices: each device's octave-band sound
// power less the room attenuation, raised by the number of devices alike,
// summed by energy per band; its A-weighted level and its NR and NC
// ratings, printed against the room's requirement with the attenuation
// they rest on.
#include "DemoLanguage.h"
#include "DemoProject.h"
#include "DemoSelection.h"
#include "DemoTable.h"

#include "velkora/FlowElements.h"

#include <optional>
#include <span>

class PPrint;

namespace velkora::cli {

struct RoomSound {
    float lp[FLOW_BANDS] = {}; // dB per octave band, 63 Hz to 8 kHz
    double lpa = 0;            // dB(A)
    double nr = 0, nc = 0;     // not rounded
    double attenuation = 0;    // dB, the room attenuation of the devices' levels
};

// The room's sound from the devices of `rows` that have sound data; none
// when no device has.
std::optional<RoomSound> roomSound(std::span<const DeviceSelection> rows);

// The room's sound as a table of its levels and ratings, the attenuation it
// rests on and, when the room gives one, its requirement met or not.
void printRoomSound(PPrint* p, const RoomSound& sound, const RoomAcoustics& room,
                    const ReportLanguage& l, const ReportTableFonts& fonts);

} // namespace velkora::cli
