#ifndef VELKORA_PFLOW_DATA_H
#define VELKORA_PFLOW_DATA_H
/// @file
/// PFlowData: the measured flow, pressure-drop, sound and throw data of one
/// air device (one catalogue record) with its two optional product
/// parameters, and the calculations a designer asks of them at an operating
/// point: pressure drop, pressure range and damper position (FlowPressure),
/// sound power, attenuation, room level and end reflection (FlowSound),
/// isothermal throw (FlowThrow) and the parameter strings (FlowParams).
///
/// Flows are in the record's unit (l/s, or m/s for velocity-based devices),
/// pressures in Pa, levels in dB, duct sizes in mm and throw lengths in m.
/// Zero element counts mean missing data; no calculation reports anything,
/// all return codes or zero values.
#include "velkora/Export.h"
#include "velkora/FlowElements.h"

#include <cstdint>

/// True when the record named by class and key has a k-point or damper
/// points, so that a pressure-drop diagram can be drawn for it.
VELKORA_API bool HasPressureDropDiagram(short db, const char* cls, const char* key);

/// @name Result codes of the flow calculations
/// @{
constexpr int FLOW_NO_HEADER = -100;      ///< the record has no flow header
constexpr int FLOW_BAD_PARAMETER = -200;  ///< no such parameter, value or row
constexpr int FLOW_NO_THROW_CURVE = -300; ///< no throw curve for the key
constexpr int FLOW_NO_DATA = -400;        ///< no header, or a curve type without that data
constexpr int FLOW_INVALID = -500;        ///< an operating point outside the data
constexpr int FLOW_NO_SOUND_VALUE = -600; ///< the sound points give no level here
/// @}

/// What a load replaces: the record's identity, header, tables and
/// parameters (arrays hold *_count entries).
struct FlowRecordData {
    char record_class[8]; ///< class of the catalogue record, terminated
    char key_text[32];    ///< key (product code) of the record, terminated
    bool velocity_based;  ///< rated by velocity (m/s) rather than flow
    int16_t curve_type;   ///< FLOW_CURVE_TYPE of the pressure table
    float duct_area;      ///< m^2, from the header's duct sizes
    float lw_area_coef;   ///< sound power correction per duct area (attribute 1302)
    FlowHeader header;    ///< the flow header
    FlowPoint k_point;    ///< the point of a constant-k curve
    DamperPoint damper_points[FLOW_MAX_DAMPER]; ///< damper positions with their flows and pressures
    FlowPoint floating_points[FLOW_MAX_FLOATING]; ///< points of a floating curve
    SoundPoint sound_points[FLOW_MAX_SOUND];      ///< sound power levels at operating points
    uint8_t dlw_fixed[FLOW_BANDS];             ///< attenuation independent of the point, per band
    AttenuationPoint dlw_points[FLOW_MAX_DLW]; ///< attenuation per damper position or flow
    qvl02pointstype l2_points[FLOW_MAX_L2];    ///< points of the isothermal throw curve
    KeyedThrowPoint l2_keyed_points[FLOW_MAX_L2_KEYED]; ///< points of the keyed throw curves
    int16_t header_count;                               ///< 1 with a header, else 0
    int16_t k_point_count;                              ///< 1 with a k-point, else 0
    int16_t damper_count;                               ///< entries of damper_points
    int16_t floating_count;                             ///< entries of floating_points
    int16_t sound_count;                                ///< entries of sound_points
    int16_t dlw_fixed_count;                            ///< 1 with dlw_fixed, else 0
    int16_t dlw_count;                                  ///< entries of dlw_points
    int16_t l2_count;                                   ///< entries of l2_points
    int16_t l2_keyed_count;                             ///< entries of l2_keyed_points
    FlowParamBlock params[2];                           ///< the product parameters
    int16_t param_count;                                ///< entries of params (0 to 2)
    int16_t lp_range[2]; ///< the sound pressure range of the record (attribute 1670)
    float l2_range[2];   ///< the throw range of the record (attribute 1671)
    /// The record's key did not fit key_text: the record cannot be saved.
    bool key_cut;
    /// @{
    /// The sound levels as measured, kept when CheckEndReflection lowers the
    /// stored levels so that a save never writes corrected levels back.
    bool end_reflection_applied;
    uint8_t measured_lw[FLOW_MAX_SOUND][FLOW_BANDS];
    /// @}
};

/// The flow data of one device and its calculations (see the file's
/// description).
class VELKORA_API PFlowData : public FlowRecordData {
public:
    /// Empty flow data (Reset).
    PFlowData();
    /// Loads the flow data of `record` (a record handle of database `db`) with
    /// LoadFlowData; a record without a flow header leaves header_count 0.
    PFlowData(short db, char* record);
    virtual ~PFlowData();
    /// Copies every member.
    PFlowData(const PFlowData&) = default;
    /// Copies every member.
    PFlowData& operator=(const PFlowData&) = default;

    /// Zeroes every member; room_damp becomes 4 dB.
    void Reset();

    /// Reads the record's flow-data attributes: 0, or FLOW_NO_HEADER when the
    /// record has no flow header (the identity stays read).
    short LoadFlowData(short db, char* record);
    /// Writes the flow data back into the stored record with the same class
    /// and key, all attributes in one record save: 0, or the failure
    /// (reported) with the stored record unchanged.
    short SaveFlowData(short db);

    /// The room attenuation LpA subtracts, dB (4 after Reset).
    void SetRoomDamp(float damp) { room_damp = damp; }
    /// The room attenuation LpA subtracts, dB.
    float GetRoomDamp() const { return room_damp; }

    /// Dynamic pressure, Pa, of flow `x` (l/s) through a duct of `area` m^2
    /// (0 for an area below 1e-8), or of velocity `x` (m/s) when `velocity`
    /// is non-zero: 0.6 v^2.
    static float PDyn(float x, float area, int velocity);
    /// Cross-section in m^2 of a duct of `size1` x `size2` mm, or of diameter
    /// `size1` when `size2` is below 1.
    static float DuctAreaM2(int16_t size1, int16_t size2);
    /// The value at `x` between (x1, y1) and (x2, y2), interpolated linearly
    /// in x and logarithmically in y (linearly when a y is not positive); y1
    /// when x1 and x2 are equal.
    static float LinLogInterp(float x1, float x2, float x, float y1, float y2);
    /// The value at `x`, interpolated logarithmically in x and linearly in y;
    /// y1 when an x is not positive or x1 and x2 are equal.
    static float LogLinInterp(float x1, float x2, float x, float y1, float y2);
    /// The header's flow range: 0, or FLOW_NO_DATA (both 0) without a header.
    short QminQmax(float& qmin, float& qmax) const;
    /// Pressure drop, Pa, of a floating curve at `q` (a power law between its
    /// points, extended past both ends), with the parameter correction; 0
    /// without usable points.
    float FloatingDp(float q) const;
    /// The pressure range, Pa, the device covers at `q`, with the parameter
    /// correction: one value for constant-k and floating curves, the fully
    /// closed and open damper curves for dampers, the header's range for
    /// constant flow and constant range. 0, FLOW_INVALID without the curve's
    /// data, FLOW_NO_DATA for another curve type (both 0 on failure).
    short MinMaxDptot(float q, float& min, float& max) const;
    /// The lower end of MinMaxDptot (0 when it fails).
    float DptotMin(float q) const;
    /// The upper end of MinMaxDptot (0 when it fails).
    float DptotMax(float q) const;
    /// The damper position that takes up `dp` Pa at `q`, interpolated
    /// logarithmically between the damper curves: 0; 1 when even the first
    /// position's curve drops less (position throttled to it); FLOW_INVALID
    /// when the fully open curve drops more (position set to the last one) or
    /// for a point or table that gives none; 2 for a device that is not a
    /// damper (position 0).
    short DamperPos(float q, float dp, float& position) const;
    /// As DamperPos, but the position is the nearest of the table's own
    /// positions (with fewer than three, DamperPos itself).
    short DamperPosFixed(float q, float dp, float& position) const;
    /// The pressure drop, Pa, at `q` with the damper at `position` (clamped to
    /// the table), with the parameter correction; DptotMin for a device that
    /// is neither a damper nor of constant range; 0 without damper points.
    /// Without a header it returns FLOW_NO_DATA (-400) as the value.
    float DptotDamperPos(float q, float position) const;
    /// Adds the parameters' pressure-drop correction (coefficient times q^2)
    /// to `dp`; 0.
    int ParamDpCorr(float q, float& dp) const;
    /// Takes the parameters' pressure-drop correction back off `dp` (never
    /// below 1e-5).
    void ParamRemoveDpCorr(float q, float& dp) const;

    /// Sound power level per octave band, dB, at flow `q` and (dampers and
    /// controllers) pressure `dp`, interpolated between the sound points,
    /// with the duct-area correction for `duct` (may be null) and the
    /// parameters' correction: 0, FLOW_INVALID for q below 0.001,
    /// FLOW_NO_DATA without a header or for an unknown curve type,
    /// FLOW_NO_SOUND_VALUE when the sound points give no level there.
    short Lw(float q, float dp, float lw[FLOW_BANDS], const ewaductsizetype* duct) const;
    /// Attenuation per octave band, dB: the fixed values, the single point,
    /// or interpolated by damper position (by flow for a constant flow
    /// controller), with the parameters' correction; zeros without data.
    /// Always 0.
    short DLw(float q, float dp, float attenuation[FLOW_BANDS]) const;
    /// A-weighted sound pressure level, dB(A), of the band levels `lw` in a
    /// room of attenuation room_damp.
    float LpA(const float lw[FLOW_BANDS]) const;
    /// End reflection, dB, of octave band `band` (0 to 4; 0 for others) at
    /// the open end of a duct of `area` m^2 (0 beyond the fit's area).
    static float EndRefA(int band, float area);
    /// Lowers the stored sound levels by the end reflection of the record's
    /// duct once (classes ASD, AEX and CCB excepted), keeping the measured
    /// levels for a save. Call it after loading and before any operating
    /// point or diagram (the diagrams do).
    void CheckEndReflection();
    /// Adds the parameters' sound power correction to every band; 0.
    int ParamLwCorr(float levels[FLOW_BANDS]) const;
    /// Adds the parameters' attenuation correction to every band; 0.
    int ParamDLwCorr(float levels[FLOW_BANDS]) const;

    /// Isothermal throw length L0.2, m, at `q` on the throw curve named by
    /// `key` (null or "": the first), with the parameters' factor; 0 without
    /// a curve.
    float L2Isothermal(float q, const char* key) const;
    /// The power law length = factor * q^exponent through the first two of
    /// `count` points (one point: exponent 1): 0, or FLOW_NO_THROW_CURVE.
    static int L2Factors(const qvl02pointstype* points, int count, float& exponent, float& factor);
    /// The points of the keyed throw curve at `key` (interpolated between the
    /// curves around a numeric key): the number of points (1 or 2), or
    /// FLOW_NO_THROW_CURVE.
    int L2FindCurve(qvl02pointstype points[2], const char* key) const;
    /// Multiplies `length` by the parameters' throw factors; 0.
    int ParamL2Corr(float& length) const;

    /// Sets the value of the parameter `name` (case ignored) and brackets it
    /// between its rows (ParamIndex): 0, or FLOW_BAD_PARAMETER for an unknown
    /// name.
    int ParamSetvalue(const char* name, const char* value);
    /// Reads a plain decimal number (digits and one point, blanks around): 0,
    /// or FLOW_BAD_PARAMETER with `value` 0.
    static int ParamValueToReal(const char* text, float& value);
    /// Compares two parameter values, as numbers when both are, else as texts
    /// without quotes and case: 1 when a is greater, 0 when equal, and
    /// FLOW_BAD_PARAMETER (not -1) when a is less.
    static int ParamValueComp(const char* a, const char* b);
    /// Removes a leading and a trailing double quote in place: 1 when one was
    /// removed, else 0.
    static int ParamRemoveQuotes(char* text);
    /// Finds the rows of parameter block `block` (0 or 1) around its value
    /// (index_lo, index_hi, fraction): 0; FLOW_BAD_PARAMETER for a bad block,
    /// no rows or a text value no row has; -1 when numeric rows are not
    /// ascending.
    int ParamIndex(int block);

    int family;           ///< set by the diagram that shows the record
    bool converted_older; ///< header read from the older attribute
    float room_damp;      ///< dB, room attenuation used by LpA

private:
    // An element count bounded by its array's capacity.
    static int Count(int16_t count, int capacity) {
        return count < 0 ? 0 : (count > capacity ? capacity : count);
    }
    /// @{
    /// Byte-exact test of the three-character record class.
    bool ClassIs(const char* cls) const;
    float FloatingDpUncorrected(float q) const;
    enum class ParamField { DpCoef, LwCorr, DLwCorr, ThrowFactor };
    bool ParamHasValue(int block) const;
    float ParamRowValue(int block, ParamField field) const;
    float ParamCorrSum(ParamField field) const;
    /// @}
    /// @{
    /// The sound power of each curve family; Lw has checked the flow, the
    /// header and the sound table.
    short LwConstkFloatkConstv(float q, float dp, float lw[FLOW_BANDS],
                               const ewaductsizetype* duct) const;
    short LwDamperQVDamperVConstL(float q, float dp, float lw[FLOW_BANDS],
                                  const ewaductsizetype* duct) const;
    short LwConstQV(float q, float dp, float lw[FLOW_BANDS], const ewaductsizetype* duct) const;
    short LwCorrections(float lw[FLOW_BANDS], const ewaductsizetype* duct) const;
    /// @}
};

#endif // VELKORA_PFLOW_DATA_H
