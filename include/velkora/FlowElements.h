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

constexpr int FLOW_BANDS = 8; ///< octave bands 63 Hz ... 8 kHz
constexpr int FLOW_MAX_FLOATING = 20;
constexpr int FLOW_MAX_DAMPER = 20;
constexpr int FLOW_MAX_SOUND = 60;
constexpr int FLOW_MAX_DLW = 200;
constexpr int FLOW_MAX_L2 = 10;
constexpr int FLOW_MAX_L2_KEYED = 30;
constexpr int FLOW_MAX_PARAM_ROWS = 20;
constexpr int FLOW_KEY_CHARS = 6;      ///< keys and values in throw and parameter rows
constexpr int FLOW_NAMES_CHARS = 80;   ///< attribute 1514
constexpr int FLOW_PARAM_FIELD = 10;   ///< name and value fields of a parameter block
constexpr int FLOW_PARAM_NAME_MAX = 9; ///< characters a parameter name keeps

/// Attribute 1650: current flow header, pressures in Pa. The type code is
/// the curve type plus 100 once the pressures include the static/total
/// adjustment.
struct FlowHeader {
    int16_t type_code;
    int16_t size1; ///< mm, diameter or width
    int16_t size2; ///< mm, height; below 1 for a round duct
    float qmin;
    float qmax;
    float dptot_min;
    float dptot_max;
};

/// Attribute 1649: older flow header, pressures in kPa.
struct OlderFlowHeader {
    int16_t type_code;
    int16_t size1;
    float qmin;
    float qmax;
    float dptot_min;
    float dptot_max;
};

/// Attributes 1651 (k-point) and 1657 (floating points).
struct FlowPoint {
    float flow;
    float dp;
};

/// Attribute 1652.
struct DamperPoint {
    float position;
    float flow;
    float dp;
};

/// Attribute 1653: sound power level per octave band at one operating point.
struct SoundPoint {
    float flow;
    float dp;
    uint8_t lw[FLOW_BANDS];
};

/// Attribute 1655: attenuation per band at a damper position (or flow for a
/// constant flow controller).
struct AttenuationPoint {
    float x;
    uint8_t dlw[FLOW_BANDS];
};

/// Attribute 1659: one point of the isothermal throw curve.
struct qvl02pointstype {
    float flow;
    float length; ///< m, throw length L0.2
};

/// Attribute 1660: a throw point of the curve named by its key.
struct KeyedThrowPoint {
    char key[FLOW_KEY_CHARS]; ///< not terminated
    float flow;
    float length;
};

/// Attributes 1661 and 1662: corrections for one value of a product parameter.
struct ParamRow {
    char value[FLOW_KEY_CHARS]; ///< not terminated
    float dp_coef;              ///< pressure-drop coefficient: dp += coef * q^2
    int16_t lw_corr;            ///< dB
    int16_t dlw_corr;           ///< dB
    float throw_factor;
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
    char name[FLOW_PARAM_FIELD];
    char value[FLOW_PARAM_FIELD];
    int16_t index_lo;
    int16_t index_hi;
    float fraction;
    int16_t row_count;
    ParamRow rows[FLOW_MAX_PARAM_ROWS];
};

#endif // VELKORA_FLOW_ELEMENTS_H
