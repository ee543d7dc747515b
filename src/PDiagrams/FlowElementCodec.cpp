#include "PDiagrams/FlowElementCodec.h"

#include <bit>
#include <cstring>

namespace velkora::flow {
namespace {

// Sequential little-endian writer and reader over one element's bytes.
// Each names how it takes an element: Ref<T>.
class Writer {
public:
    template <class T> using Ref = const T&;
    explicit Writer(uint8_t* out) : p_(out) {}
    Writer& i16(int16_t v) {
        const auto u = static_cast<uint16_t>(v);
        *p_++ = static_cast<uint8_t>(u);
        *p_++ = static_cast<uint8_t>(u >> 8);
        return *this;
    }
    Writer& f32(float v) {
        const auto u = std::bit_cast<uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8)
            *p_++ = static_cast<uint8_t>(u >> shift);
        return *this;
    }
    Writer& raw(const void* data, size_t size) {
        std::memcpy(p_, data, size);
        p_ += size;
        return *this;
    }

private:
    uint8_t* p_;
};

class Reader {
public:
    template <class T> using Ref = T&;
    explicit Reader(const uint8_t* in) : p_(in) {}
    Reader& i16(int16_t& v) {
        v = static_cast<int16_t>(static_cast<uint16_t>(p_[0] | (p_[1] << 8)));
        p_ += 2;
        return *this;
    }
    Reader& f32(float& v) {
        uint32_t u = 0;
        for (int i = 3; i >= 0; --i)
            u = (u << 8) | p_[i];
        v = std::bit_cast<float>(u);
        p_ += 4;
        return *this;
    }
    Reader& raw(void* data, size_t size) {
        std::memcpy(data, p_, size);
        p_ += size;
        return *this;
    }

private:
    const uint8_t* p_;
};

// The stored fields of each element, in order, written or read by `c`.
template <class C> void fields(C& c, typename C::template Ref<FlowHeader> e) {
    c.i16(e.type_code).i16(e.size1).i16(e.size2).f32(e.qmin).f32(e.qmax);
    c.f32(e.dptot_min).f32(e.dptot_max);
}
template <class C> void fields(C& c, typename C::template Ref<OlderFlowHeader> e) {
    c.i16(e.type_code).i16(e.size1).f32(e.qmin).f32(e.qmax).f32(e.dptot_min).f32(e.dptot_max);
}
template <class C> void fields(C& c, typename C::template Ref<FlowPoint> e) {
    c.f32(e.flow).f32(e.dp);
}
template <class C> void fields(C& c, typename C::template Ref<DamperPoint> e) {
    c.f32(e.position).f32(e.flow).f32(e.dp);
}
template <class C> void fields(C& c, typename C::template Ref<SoundPoint> e) {
    c.f32(e.flow).f32(e.dp).raw(e.lw, FLOW_BANDS);
}
template <class C> void fields(C& c, typename C::template Ref<AttenuationPoint> e) {
    c.f32(e.x).raw(e.dlw, FLOW_BANDS);
}
template <class C> void fields(C& c, typename C::template Ref<qvl02pointstype> e) {
    c.f32(e.flow).f32(e.length);
}
template <class C> void fields(C& c, typename C::template Ref<KeyedThrowPoint> e) {
    c.raw(e.key, FLOW_KEY_CHARS).f32(e.flow).f32(e.length);
}
template <class C> void fields(C& c, typename C::template Ref<ParamRow> e) {
    c.raw(e.value, FLOW_KEY_CHARS).f32(e.dp_coef).i16(e.lw_corr).i16(e.dlw_corr);
    c.f32(e.throw_factor);
}
template <class C> void fields(C& c, typename C::template Ref<BandLevels> e) {
    c.raw(e.dB, FLOW_BANDS);
}
template <class C> void fields(C& c, typename C::template Ref<LevelRange> e) {
    c.i16(e.range[0]).i16(e.range[1]);
}
template <class C> void fields(C& c, typename C::template Ref<ThrowRange> e) {
    c.f32(e.range[0]).f32(e.range[1]);
}
template <class C> void fields(C& c, typename C::template Ref<float> e) {
    c.f32(e);
}

template <class T> void encodeFields(const T& e, uint8_t* out) {
    Writer writer(out);
    fields<Writer>(writer, e);
}
template <class T> void decodeFields(const uint8_t* in, T& e) {
    Reader reader(in);
    fields<Reader>(reader, e);
}

} // namespace

void encode(const FlowHeader& e, uint8_t* out) {
    encodeFields(e, out);
}
void decode(const uint8_t* in, FlowHeader& e) {
    decodeFields(in, e);
}
void encode(const OlderFlowHeader& e, uint8_t* out) {
    encodeFields(e, out);
}
void decode(const uint8_t* in, OlderFlowHeader& e) {
    decodeFields(in, e);
}
void encode(const FlowPoint& e, uint8_t* out) {
    encodeFields(e, out);
}
void decode(const uint8_t* in, FlowPoint& e) {
    decodeFields(in, e);
}
void encode(const DamperPoint& e, uint8_t* out) {
    encodeFields(e, out);
}
void decode(const uint8_t* in, DamperPoint& e) {
    decodeFields(in, e);
}
void encode(const SoundPoint& e, uint8_t* out) {
    encodeFields(e, out);
}
void decode(const uint8_t* in, SoundPoint& e) {
    decodeFields(in, e);
}
void encode(const AttenuationPoint& e, uint8_t* out) {
    encodeFields(e, out);
}
void decode(const uint8_t* in, AttenuationPoint& e) {
    decodeFields(in, e);
}
void encode(const qvl02pointstype& e, uint8_t* out) {
    encodeFields(e, out);
}
void decode(const uint8_t* in, qvl02pointstype& e) {
    decodeFields(in, e);
}
void encode(const KeyedThrowPoint& e, uint8_t* out) {
    encodeFields(e, out);
}
void decode(const uint8_t* in, KeyedThrowPoint& e) {
    decodeFields(in, e);
}
void encode(const ParamRow& e, uint8_t* out) {
    encodeFields(e, out);
}
void decode(const uint8_t* in, ParamRow& e) {
    decodeFields(in, e);
}
void encode(const BandLevels& e, uint8_t* out) {
    encodeFields(e, out);
}
void decode(const uint8_t* in, BandLevels& e) {
    decodeFields(in, e);
}
void encode(const LevelRange& e, uint8_t* out) {
    encodeFields(e, out);
}
void decode(const uint8_t* in, LevelRange& e) {
    decodeFields(in, e);
}
void encode(const ThrowRange& e, uint8_t* out) {
    encodeFields(e, out);
}
void decode(const uint8_t* in, ThrowRange& e) {
    decodeFields(in, e);
}

void encode(const float& e, uint8_t* out) {
    encodeFields(e, out);
}
void decode(const uint8_t* in, float& e) {
    decodeFields(in, e);
}

} // namespace velkora::flow
