#ifndef VELKORA_SELECTION_H
#define VELKORA_SELECTION_H
/// @file
/// Selection by duty: which air devices of an open catalogue meet a flow
/// within limits of pressure drop, sound and throw. Every candidate's
/// operating point is computed from its flow data (FlowOperatingPointAt) and
/// compared with the limits; the candidates that meet them all come first,
/// ranked, then those that do not, each with the limits it misses and by how
/// much.
///
/// Sound in the room is the device's sound power less the room attenuation
/// of its flow data (4 dB unless the host sets another: a room of 10 m2
/// equivalent absorption), per band for NR and NC (velkora/NoiseRating.h)
/// and A-weighted for LpA. Devices keep their defaults: the first throw
/// curve, no product parameter set.
#include "velkora/Export.h"
#include "velkora/FlowOperatingPoint.h"

#include <optional>
#include <string>
#include <vector>

/// Which catalogue classes a selection looks at.
enum class SelectionKind {
    Any,     ///< every record with flow data
    Supply,  ///< supply air devices: classes ASD and CCB
    Exhaust, ///< exhaust air devices: class AEX
    Damper,  ///< dampers and flow controllers: classes DMP and CAV
};

/// The candidates: records of the kind whose product code matches one of
/// `patterns` or is one of `codes`; with neither, every record of the kind.
/// Patterns use the catalogue's wild cards and field separators
/// (Tech_MatchPcode); one whose last field is a lone wild card also matches
/// codes with more fields ("VKQ-*" matches VKQ-600-250). A code of `codes`
/// that the catalogue lacks, or that has no flow data, is a candidate that
/// misses (SelectionLimit::NotInCatalogue, NoFlowData).
struct SelectionFilter {
    SelectionKind kind = SelectionKind::Any; ///< the classes looked at
    std::vector<std::string> patterns;       ///< product-code patterns
    std::vector<std::string> codes;          ///< product codes
};

/// Where a supply device blows, for the throw window it must meet. The jet
/// runs along the ceiling to the wall or, with a next device, to half way
/// to it (the jets meet there), and then turns down; the air path is that
/// distance plus the drop from the ceiling to the occupied zone (1.8 m above
/// the floor). L0.2 must lie between 0.75 and 1 times the air path: long
/// enough to sweep the room, short enough not to reach the occupied zone at
/// more than 0.2 m/s. Lengths in m; 0 when not given.
struct SelectionRoom {
    double wallDistance = 0;  ///< to the wall the jet runs to
    double deviceSpacing = 0; ///< to the next device in the jet's direction
    double ceilingHeight = 0; ///< of the room, for the drop to the occupied zone
};

/// What a device must meet. Exactly one of `flow` and `velocity` is given
/// (greater than 0): the flow in l/s, or the air velocity in the device's
/// connection duct in m/s; each turns into the other through the duct area
/// of the device's flow data, for devices rated the other way.
struct SelectionDuty {
    double flow = 0;     ///< l/s
    double velocity = 0; ///< m/s in the connection duct
    /// Pa a damper, flow controller or device of a constant pressure range
    /// is to take up (0: the least it needs); other devices ignore it.
    double pressure = 0;
    std::optional<double> maxPressureDrop; ///< Pa, total
    std::optional<double> maxLwA;          ///< dB(A)
    std::optional<double> maxLpA;          ///< dB(A), in the room
    std::optional<double> maxNR;           ///< NR in the room
    std::optional<double> maxNC;           ///< NC in the room
    /// The throw window, m; when neither bound is given it is derived from
    /// `room` (when that gives a distance).
    std::optional<double> minThrow; ///< shortest L0.2
    std::optional<double> maxThrow; ///< longest L0.2
    SelectionRoom room;             ///< where the device blows
};

/// The first key of the ranking; ties go to the others in the default
/// order: quietest (lowest LpA), then lowest pressure drop, then smallest
/// connection duct, then product code.
enum class SelectionOrder {
    Quietest,
    PressureDrop,
    Size,
};

/// What a candidate can miss.
enum class SelectionLimit {
    NotInCatalogue, ///< a code of the filter the catalogue lacks
    NoFlowData,     ///< no flow data, or no duct area to turn flow into velocity
    FlowRange,      ///< the duty lies outside the measured data (never extrapolated)
    NoSoundData,    ///< a sound limit is set and the data give no sound here
    NoThrowData,    ///< a throw window is set and the device has no throw data
    PressureDrop,
    LwA,
    LpA,
    NR,
    NC,
    ThrowShort,
    ThrowLong,
    TakeUp, ///< a damper or controller cannot take up the pressure asked
};

/// A limit missed: the candidate's figure, the limit and by how much it lies
/// beyond it (always positive). For FlowRange the figures are in the
/// record's unit (l/s, or m/s for devices rated by velocity) and the limit
/// is the nearest end of the data; data limits (NotInCatalogue, NoFlowData,
/// NoSoundData, NoThrowData) carry zeros.
struct SelectionMiss {
    SelectionLimit limit; ///< the limit missed
    double value = 0;     ///< the candidate's figure
    double bound = 0;     ///< the limit's value
    double excess = 0;    ///< how far beyond it
};

/// One evaluated product.
struct SelectionCandidate {
    std::string classId;        ///< catalogue class
    std::string code;           ///< product code
    bool velocityBased = false; ///< the record is rated by velocity (m/s)
    double recordFlow = 0;      ///< the duty in the record's unit
    double ductArea = 0;        ///< m2, the connection duct: the size ranked
    float roomAttenuation = 0;  ///< dB, between Lw and Lp
    /// The operating point and the room's ratings; meaningful when
    /// `hasFigures` (the duty lies within the data). `hasSound`: lw, lwa,
    /// lpa, lp, nr and nc hold values.
    bool hasFigures = false;
    bool hasSound = false;             ///< sound figures hold values
    FlowOperatingPoint point;          ///< at the duty
    float lp[FLOW_BANDS] = {};         ///< dB per octave band, in the room
    double nr = 0;                     ///< NR rating in the room
    double nc = 0;                     ///< NC rating in the room
    std::vector<SelectionMiss> misses; ///< empty: the candidate meets the duty

    /// True when the candidate meets every limit.
    bool fits() const { return misses.empty(); }
};

/// The outcome of Selection_Run.
struct SelectionResult {
    /// Candidates that fit, best first, then those that miss: those with
    /// figures in the same order, then those without, by code.
    std::vector<SelectionCandidate> candidates;
    size_t fitting = 0; ///< how many lead the list
    /// The throw window applied (given or derived from the room).
    std::optional<double> minThrow; ///< shortest L0.2
    std::optional<double> maxThrow; ///< longest L0.2
};

/// Error codes of Selection_Run.
constexpr int SELECTION_E_DUTY = -2101;      ///< a duty nothing can meet
constexpr int SELECTION_E_CATALOGUE = -2102; ///< a damaged record

/// Runs the selection on the open catalogue `hTech` (Tech_OpenDb). Returns
/// 0 with `result` filled (no candidate at all is a result, not an error),
/// or a negative code after reporting: TECH_E_NOTFOUND for a handle that is
/// no open catalogue, SELECTION_E_DUTY for a duty that cannot be met by
/// anything (no flow or velocity, both, a value not finite or negative, a
/// throw window whose minimum exceeds its maximum), SELECTION_E_CATALOGUE
/// when the walk over the catalogue met a damaged record; `result` is then
/// empty.
VELKORA_API int Selection_Run(int hTech, const SelectionFilter& filter, const SelectionDuty& duty,
                              SelectionOrder order, SelectionResult& result);

/// The throw window of a room (see SelectionRoom): false when the room gives
/// no distance.
VELKORA_API bool Selection_ThrowWindow(const SelectionRoom& room, double& minThrow,
                                       double& maxThrow);

/// A short fixed name of a limit for programs that read results ("pressure-drop",
/// "nr", "flow-range", ...).
VELKORA_API const char* Selection_LimitName(SelectionLimit limit);

#endif // VELKORA_SELECTION_H
