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

/// @{
/// Result codes of the flow calculations.
constexpr int FLOW_NO_HEADER = -100;
constexpr int FLOW_BAD_PARAMETER = -200;
constexpr int FLOW_NO_THROW_CURVE = -300;
constexpr int FLOW_NO_DATA = -400;
constexpr int FLOW_INVALID = -500;
constexpr int FLOW_NO_SOUND_VALUE = -600;
/// @}

/// What a load replaces: the record's identity, header, tables and
/// parameters (arrays hold *_count entries).
struct FlowRecordData {
    char record_class[8];
    char key_text[32];
    bool velocity_based;
    int16_t curve_type;
    float duct_area; ///< m^2, from the header's duct sizes
    float lw_area_coef;
    FlowHeader header;
    FlowPoint k_point;
    DamperPoint damper_points[FLOW_MAX_DAMPER];
    FlowPoint floating_points[FLOW_MAX_FLOATING];
    SoundPoint sound_points[FLOW_MAX_SOUND];
    uint8_t dlw_fixed[FLOW_BANDS];
    AttenuationPoint dlw_points[FLOW_MAX_DLW];
    qvl02pointstype l2_points[FLOW_MAX_L2];
    KeyedThrowPoint l2_keyed_points[FLOW_MAX_L2_KEYED];
    int16_t header_count;
    int16_t k_point_count;
    int16_t damper_count;
    int16_t floating_count;
    int16_t sound_count;
    int16_t dlw_fixed_count;
    int16_t dlw_count;
    int16_t l2_count;
    int16_t l2_keyed_count;
    FlowParamBlock params[2];
    int16_t param_count;
    int16_t lp_range[2];
    float l2_range[2];
    /// The record's key did not fit key_text: the record cannot be saved.
    bool key_cut;
    /// @{
    /// The sound levels as measured, kept when CheckEndReflection lowers the
    /// stored levels so that a save never writes corrected levels back.
    bool end_reflection_applied;
    uint8_t measured_lw[FLOW_MAX_SOUND][FLOW_BANDS];
    /// @}
};

class VELKORA_API PFlowData : public FlowRecordData {
public:
    PFlowData();
    /// @{
    /// Loads the flow data of `record` (a record handle of database `db`).
    PFlowData(short db, char* record);
    virtual ~PFlowData();
    PFlowData(const PFlowData&) = default;
    PFlowData& operator=(const PFlowData&) = default;
    /// @}

    /// Zeroes every member; room_damp becomes 4 dB.
    void Reset();

    /// Reads the record's flow-data attributes: 0, or FLOW_NO_HEADER when the
    /// record has no flow header (the identity stays read).
    short LoadFlowData(short db, char* record);
    /// Writes the flow data back into the stored record with the same class
    /// and key, all attributes in one record save: 0, or the failure
    /// (reported) with the stored record unchanged.
    short SaveFlowData(short db);

    void SetRoomDamp(float damp) { room_damp = damp; }
    float GetRoomDamp() const { return room_damp; }

    /// @{
    /// Pressure and damper calculations.
    static float PDyn(float x, float area, int velocity);
    static float DuctAreaM2(int16_t size1, int16_t size2);
    static float LinLogInterp(float x1, float x2, float x, float y1, float y2);
    static float LogLinInterp(float x1, float x2, float x, float y1, float y2);
    short QminQmax(float& qmin, float& qmax) const;
    float FloatingDp(float q) const;
    short MinMaxDptot(float q, float& min, float& max) const;
    float DptotMin(float q) const;
    float DptotMax(float q) const;
    short DamperPos(float q, float dp, float& position) const;
    short DamperPosFixed(float q, float dp, float& position) const;
    float DptotDamperPos(float q, float position) const;
    int ParamDpCorr(float q, float& dp) const;
    void ParamRemoveDpCorr(float q, float& dp) const;
    /// @}

    /// @{
    /// Sound calculations; every level array holds the eight octave bands.
    short Lw(float q, float dp, float lw[FLOW_BANDS], const ewaductsizetype* duct) const;
    short DLw(float q, float dp, float attenuation[FLOW_BANDS]) const;
    float LpA(const float lw[FLOW_BANDS]) const;
    static float EndRefA(int band, float area);
    void CheckEndReflection();
    int ParamLwCorr(float levels[FLOW_BANDS]) const;
    int ParamDLwCorr(float levels[FLOW_BANDS]) const;
    /// @}

    /// @{
    /// Isothermal throw.
    float L2Isothermal(float q, const char* key) const;
    static int L2Factors(const qvl02pointstype* points, int count, float& exponent, float& factor);
    int L2FindCurve(qvl02pointstype points[2], const char* key) const;
    int ParamL2Corr(float& length) const;
    /// @}

    /// @{
    /// Product parameters.
    int ParamSetvalue(const char* name, const char* value);
    static int ParamValueToReal(const char* text, float& value);
    static int ParamValueComp(const char* a, const char* b);
    static int ParamRemoveQuotes(char* text);
    int ParamIndex(int block);
    /// @}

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

#endif ///< VELKORA_PFLOW_DATA_H
