#ifndef VELKORA_FLOW_OPERATING_POINT_H
#define VELKORA_FLOW_OPERATING_POINT_H
/// @file
/// The values a designer reads for one device at one flow: pressure drop,
/// damper position, sound power per band, attenuation, A-weighted levels and
/// throw. One call on a loaded PFlowData; nothing is reported.
#include "velkora/Export.h"
#include "velkora/PFlowData.h"

/// The values of one device at one flow.
struct FlowOperatingPoint {
    float flow = 0;             ///< in the record's unit
    float dp = 0;               ///< Pa, the device's total pressure drop at the point
    float dp_min = 0;           ///< Pa, the pressure range the device covers at this flow
    float dp_max = 0;           ///< Pa, its upper end
    bool has_position = false;  ///< dampers: the position giving dp
    float position = 0;         ///< damper position (unit of attribute 504)
    short position_result = 0;  ///< DamperPos: 0, 1 throttled to its limit, -500 beyond open
    short lw_result = 0;        ///< Lw: 0, or why there is no sound value
    float lw[FLOW_BANDS] = {};  ///< dB per octave band
    float dlw[FLOW_BANDS] = {}; ///< dB per octave band, attenuation
    float lwa = 0;              ///< dB(A), sound power
    float lpa = 0;              ///< dB(A), sound pressure with the record's room attenuation
    float throw_length = 0;     ///< m, isothermal L0.2; 0 without throw data
    /// The flow lies outside the range the device's data were measured over
    /// (qmin to qmax of the record): every figure above is extrapolated.
    bool outside_data = false;
};

/// The operating point at flow q. `dp` is the pressure available across a
/// damper, a constant flow controller or a device of constant pressure range:
/// the device takes it up within its pressure range at q (0 takes the least
/// drop: a damper fully open). Other devices follow their own curve. The sound power is for the
/// device's own connection duct; `throwKey` names a keyed throw curve (null for the first).
VELKORA_API FlowOperatingPoint FlowOperatingPointAt(const PFlowData& data, float q, float dp,
                                                    const char* throwKey);

#endif // VELKORA_FLOW_OPERATING_POINT_H
