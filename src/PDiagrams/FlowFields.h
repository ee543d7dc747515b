#pragma once
// The table of the attributes in which a catalogue record stores an air
// device's flow data (all but the header, whose older form is converted,
// and the product parameters, which are only read): loading reads every
// field of the table and saving writes every field of the same table, so
// the two cannot drift apart.
#include "PDiagrams/FlowElementCodec.h"
#include "PDiagrams/PFlowData.h"

#include <tuple>

namespace velkora::flow {

// When a field is stored with the record.
enum class FlowFieldWhen : uint8_t {
    Always,
    ConstK,              // curve types with one k-point
    Floating,            // floating curves
    Damper,              // damper curves
    NoAttenuationPoints, // read only when the record has no attenuation points
};

// One stored attribute: `Stored` is its element as the codec reads and
// writes it, `Object` the element's place in the data (the same type, or an
// array of the same layout). A null `count` means one element, always
// written.
template <class Stored, class Object = Stored> struct FlowField {
    int attribute;
    Object* (*elements)(FlowRecordData&);
    int16_t* (*count)(FlowRecordData&);
    int capacity;
    FlowFieldWhen when = FlowFieldWhen::Always;
    bool keepWhenEmpty = false; // saving no elements leaves the stored attribute as it is
};

// In the order they are stored.
inline constexpr auto kFlowFields = std::tuple{
    FlowField<FlowPoint>{FLOW_ATT_K_POINT, [](FlowRecordData& d) { return &d.k_point; },
                         [](FlowRecordData& d) { return &d.k_point_count; }, 1,
                         FlowFieldWhen::ConstK},
    FlowField<FlowPoint>{FLOW_ATT_FLOATING_POINTS,
                         [](FlowRecordData& d) -> FlowPoint* { return d.floating_points; },
                         [](FlowRecordData& d) { return &d.floating_count; }, FLOW_MAX_FLOATING,
                         FlowFieldWhen::Floating},
    FlowField<DamperPoint>{
        FLOW_ATT_DAMPER_POINTS, [](FlowRecordData& d) -> DamperPoint* { return d.damper_points; },
        [](FlowRecordData& d) { return &d.damper_count; }, FLOW_MAX_DAMPER, FlowFieldWhen::Damper},
    FlowField<SoundPoint>{FLOW_ATT_SOUND_POINTS,
                          [](FlowRecordData& d) -> SoundPoint* { return d.sound_points; },
                          [](FlowRecordData& d) { return &d.sound_count; }, FLOW_MAX_SOUND},
    FlowField<AttenuationPoint>{
        FLOW_ATT_DLW_POINTS, [](FlowRecordData& d) -> AttenuationPoint* { return d.dlw_points; },
        [](FlowRecordData& d) { return &d.dlw_count; }, FLOW_MAX_DLW, FlowFieldWhen::Always, true},
    FlowField<BandLevels, uint8_t[FLOW_BANDS]>{FLOW_ATT_DLW_FIXED,
                                               [](FlowRecordData& d) { return &d.dlw_fixed; },
                                               [](FlowRecordData& d) { return &d.dlw_fixed_count; },
                                               1, FlowFieldWhen::NoAttenuationPoints, true},
    FlowField<LevelRange, int16_t[2]>{FLOW_ATT_LP_RANGE,
                                      [](FlowRecordData& d) { return &d.lp_range; }, nullptr, 1},
    FlowField<ThrowRange, float[2]>{FLOW_ATT_L2_RANGE,
                                    [](FlowRecordData& d) { return &d.l2_range; }, nullptr, 1},
    FlowField<float>{FLOW_ATT_LW_AREA_COEF, [](FlowRecordData& d) { return &d.lw_area_coef; },
                     nullptr, 1},
    FlowField<qvl02pointstype>{FLOW_ATT_L2_POINTS,
                               [](FlowRecordData& d) -> qvl02pointstype* { return d.l2_points; },
                               [](FlowRecordData& d) { return &d.l2_count; }, FLOW_MAX_L2},
    FlowField<KeyedThrowPoint>{
        FLOW_ATT_L2_KEYED_POINTS,
        [](FlowRecordData& d) -> KeyedThrowPoint* { return d.l2_keyed_points; },
        [](FlowRecordData& d) { return &d.l2_keyed_count; }, FLOW_MAX_L2_KEYED},
};

// Whether the pressure table of a field belongs to the curve type.
constexpr bool storedForCurve(FlowFieldWhen when, int curveType) {
    switch (when) {
    case FlowFieldWhen::ConstK:
        return curveType == FLOW_CONST_K || curveType == FLOW_CONST_K_VELOCITY;
    case FlowFieldWhen::Floating:
        return curveType == FLOW_FLOATING;
    case FlowFieldWhen::Damper:
        return curveType == FLOW_DAMPER || curveType == FLOW_DAMPER_VELOCITY;
    default:
        return true;
    }
}

// Calls fn(field) for every field of the table, in order.
template <class Fn> void forEachFlowField(Fn&& fn) {
    std::apply([&](const auto&... field) { (fn(field), ...); }, kFlowFields);
}

} // namespace velkora::flow
