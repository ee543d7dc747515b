#pragma once
// The stored byte layout of every flow-data element: little-endian, packed,
// fields in declaration order (FlowElements.h). Records keep these bytes in
// their attributes; the in-memory structures are naturally aligned and are
// converted here, never copied byte for byte.
#include "PDiagrams/FlowElements.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velkora::flow {

// Bytes of one stored element.
template <class T> constexpr int storedSize = 0;
template <> constexpr int storedSize<FlowHeader> = 22;
template <> constexpr int storedSize<OlderFlowHeader> = 20;
template <> constexpr int storedSize<FlowPoint> = 8;
template <> constexpr int storedSize<DamperPoint> = 12;
template <> constexpr int storedSize<SoundPoint> = 16;
template <> constexpr int storedSize<AttenuationPoint> = 12;
template <> constexpr int storedSize<qvl02pointstype> = 8;
template <> constexpr int storedSize<KeyedThrowPoint> = 14;
template <> constexpr int storedSize<ParamRow> = 18;

// Eight attenuation bands (attribute 1654), two int16 levels (1670), two
// float lengths (1671).
struct BandLevels {
    uint8_t dB[FLOW_BANDS];
};
struct LevelRange {
    int16_t range[2];
};
struct ThrowRange {
    float range[2];
};
template <> constexpr int storedSize<BandLevels> = 8;
template <> constexpr int storedSize<LevelRange> = 4;
template <> constexpr int storedSize<ThrowRange> = 8;
// A single float (attribute 1302).
template <> constexpr int storedSize<float> = 4;

// Writes one element's stored bytes at `out` (storedSize<T> bytes).
void encode(const FlowHeader& e, uint8_t* out);
void encode(const OlderFlowHeader& e, uint8_t* out);
void encode(const FlowPoint& e, uint8_t* out);
void encode(const DamperPoint& e, uint8_t* out);
void encode(const SoundPoint& e, uint8_t* out);
void encode(const AttenuationPoint& e, uint8_t* out);
void encode(const qvl02pointstype& e, uint8_t* out);
void encode(const KeyedThrowPoint& e, uint8_t* out);
void encode(const ParamRow& e, uint8_t* out);
void encode(const BandLevels& e, uint8_t* out);
void encode(const LevelRange& e, uint8_t* out);
void encode(const ThrowRange& e, uint8_t* out);
void encode(const float& e, uint8_t* out);

// Reads one element from its stored bytes.
void decode(const uint8_t* in, FlowHeader& e);
void decode(const uint8_t* in, OlderFlowHeader& e);
void decode(const uint8_t* in, FlowPoint& e);
void decode(const uint8_t* in, DamperPoint& e);
void decode(const uint8_t* in, SoundPoint& e);
void decode(const uint8_t* in, AttenuationPoint& e);
void decode(const uint8_t* in, qvl02pointstype& e);
void decode(const uint8_t* in, KeyedThrowPoint& e);
void decode(const uint8_t* in, ParamRow& e);
void decode(const uint8_t* in, BandLevels& e);
void decode(const uint8_t* in, LevelRange& e);
void decode(const uint8_t* in, ThrowRange& e);
void decode(const uint8_t* in, float& e);

template <class T> std::vector<uint8_t> encodeElements(const T* elements, int count) {
    std::vector<uint8_t> bytes(static_cast<size_t>(count) * storedSize<T>);
    for (int i = 0; i < count; ++i)
        encode(elements[i], bytes.data() + static_cast<size_t>(i) * storedSize<T>);
    return bytes;
}

// Decodes `count` stored elements into `elements`.
template <class T> void decodeElements(const uint8_t* bytes, int count, T* elements) {
    for (int i = 0; i < count; ++i)
        decode(bytes + static_cast<size_t>(i) * storedSize<T>, elements[i]);
}

} // namespace velkora::flow
