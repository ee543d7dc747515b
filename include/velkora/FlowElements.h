#ifndef VELKORA_FLOW_ELEMENTS_H
#define VELKORA_FLOW_ELEMENTS_H
/// @file
/// The elements of an air device's flow data as they sit in the arrays of a
/// PFlowData, and the attribute numbers and capacities under which a catalogue
/// record stores them. The stored byte layouts (little-endian, packed) are
/// written and read by FlowElementCodec.h.
#include <cstdint>

/// Attribute numbers of the flow data of a catalogue record.
enum FLOW_ATTRIBUTE : int {
    FLOW_ATT_PARAM_NAMES = 1514,
    FLOW_ATT_LW_AREA_COEF = 1302,
    FLOW_ATT_OLDER_HEADER = 1649,
    FLOW_ATT_HEADER = 1650,
    FLOW_ATT_K_POINT = 1651,
    FLOW_ATT_DAMPER_POINTS = 1652,
    FLOW_ATT_SOUND_POINTS = 1653,
    FLOW_ATT_DLW_FIXED = 1654,
    FLOW_ATT_DLW_POINTS = 1655,
    FLOW_ATT_FLOATING_POINTS = 1657,
    FLOW_ATT_L2_POINTS = 1659,
    FLOW_ATT_L2_KEYED_POINTS = 1660,
    FLOW_ATT_PARAM1_ROWS = 1661,
    FLOW_ATT_PARAM2_ROWS = 1662,
    FLOW_ATT_LP_RANGE = 1670,
    FLOW_ATT_L2_RANGE = 1671,
};

/// Pressure-table kind of a device (the curve type).
enum FLOW_CURVE_TYPE : int16_t {
    FLOW_CONST_K = 10,
    FLOW_CONST_K_VELOCITY = 11,
    FLOW_FLOATING = 12,
    FLOW_CONST_RANGE = 13,
    FLOW_DAMPER = 20,
    FLOW_DAMPER_VELOCITY = 22,
    FLOW_CONST_FLOW = 30,
};

constexpr int FLOW_BANDS = 8;           ///< octave bands 63 Hz ... 8 kHz
constexpr int FLOW_MAX_FLOATING = 20;   ///< capacity of the floating points
constexpr int FLOW_MAX_DAMPER = 20;     ///< capacity of the damper points
constexpr int FLOW_MAX_SOUND = 60;      ///< capacity of the sound points
constexpr int FLOW_MAX_DLW = 200;       ///< capacity of the attenuation points
constexpr int FLOW_MAX_L2 = 10;         ///< capacity of the throw points
constexpr int FLOW_MAX_L2_KEYED = 30;   ///< capacity of the keyed throw points
constexpr int FLOW_MAX_PARAM_ROWS = 20; ///< rows of one product parameter
constexpr int FLOW_KEY_CHARS = 6;       ///< keys and values in throw and parameter rows
constexpr int FLOW_NAMES_CHARS = 80;    ///< attribute 1514
constexpr int FLOW_PARAM_FIELD = 10;    ///< name and value fields of a parameter block
constexpr int FLOW_PARAM_NAME_MAX = 9;  ///< characters a parameter name keeps

/// Attribute 1650: current flow header, pressures in Pa. The type code is
/// the curve type plus 100 once the pressures include the static/total
/// adjustment.
struct FlowHeader {
    int16_t type_code; ///< curve type (FLOW_CURVE_TYPE), plus 100 when adjusted
    int16_t size1;     ///< mm, diameter or width
    int16_t size2;     ///< mm, height; below 1 for a round duct
    float qmin;        ///< least flow of the working range
    float qmax;        ///< greatest flow of the working range
    float dptot_min;   ///< least total pressure drop, Pa
    float dptot_max;   ///< greatest total pressure drop, Pa
};

/// Attribute 1649: older flow header, pressures in kPa.
struct OlderFlowHeader {
    int16_t type_code; ///< curve type (FLOW_CURVE_TYPE)
    int16_t size1;     ///< mm, diameter or width
    float qmin;        ///< least flow
    float qmax;        ///< greatest flow
    float dptot_min;   ///< least total pressure drop, kPa
    float dptot_max;   ///< greatest total pressure drop, kPa
};

/// Attributes 1651 (k-point) and 1657 (floating points).
struct FlowPoint {
    float flow; ///< flow (or velocity)
    float dp;   ///< total pressure drop, Pa
};

/// Attribute 1652.
struct DamperPoint {
    float position; ///< damper position (unit of attribute 504)
    float flow;     ///< flow of the measured point
    float dp;       ///< pressure drop, Pa, of the point
};

/// Attribute 1653: sound power level per octave band at one operating point.
struct SoundPoint {
    float flow;             ///< flow of the point
    float dp;               ///< pressure drop, Pa, of the point
    uint8_t lw[FLOW_BANDS]; ///< sound power level per band, dB
};

/// Attribute 1655: attenuation per band at a damper position (or flow for a
/// constant flow controller).
struct AttenuationPoint {
    float x;                 ///< damper position, or flow
    uint8_t dlw[FLOW_BANDS]; ///< attenuation per band, dB
};

/// Attribute 1659: one point of the isothermal throw curve.
struct qvl02pointstype {
    float flow;   ///< flow of the point
    float length; ///< m, throw length L0.2
};

/// Attribute 1660: a throw point of the curve named by its key.
struct KeyedThrowPoint {
    char key[FLOW_KEY_CHARS]; ///< not terminated
    float flow;               ///< flow of the point
    float length;             ///< m, throw length L0.2
};

/// Attributes 1661 and 1662: corrections for one value of a product parameter.
struct ParamRow {
    char value[FLOW_KEY_CHARS]; ///< not terminated
    float dp_coef;              ///< pressure-drop coefficient: dp += coef * q^2
    int16_t lw_corr;            ///< dB
    int16_t dlw_corr;           ///< dB
    float throw_factor;         ///< factor on the throw length (0: none)
};

/// The duct a device is connected to (sound power duct correction).
struct ewaductsizetype {
    int16_t shape; ///< 0 round, otherwise rectangular
    int16_t size1; ///< mm, diameter or width
    int16_t size2; ///< mm, height
};

/// One product parameter: its name, the value set by ParamSetvalue and the
/// rows bracketing that value.
struct FlowParamBlock {
    char name[FLOW_PARAM_FIELD];        ///< parameter name, not terminated when full
    char value[FLOW_PARAM_FIELD];       ///< value set by ParamSetvalue
    int16_t index_lo;                   ///< row at or below the value
    int16_t index_hi;                   ///< row at or above the value
    float fraction;                     ///< the value's place between the two rows, 0 to 1
    int16_t row_count;                  ///< rows in use
    ParamRow rows[FLOW_MAX_PARAM_ROWS]; ///< the rows, ascending by value
};

#endif // VELKORA_FLOW_ELEMENTS_H
