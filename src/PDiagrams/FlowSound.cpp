// Sound power per octave band at an operating point for every curve family,
// attenuation, the A-weighted room level and the end-reflection correction.
#include "velkora/NoiseRating.h"
#include "velkora/PFlowData.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int MAX_SOUND_GROUPS = 20;

using Levels = std::array<float, FLOW_BANDS>;

// Picks the two table entries nearest around a target on one coordinate
// (the two nearest ends when the target lies outside), scanning the
// candidates in table order; found() once two candidates were seen. When
// one end moves past the other, the other takes its place, so the pair
// always closes in on the target.
class BracketPair {
public:
    explicit BracketPair(double target) : target_(target) {}

    void add(int index, double x) {
        if (count_ == 0) {
            set(lo, xlo_, index, x);
        } else if (count_ == 1) {
            if (xlo_ > x) {
                set(hi, xhi_, lo, xlo_);
                set(lo, xlo_, index, x);
            } else {
                set(hi, xhi_, index, x);
            }
        } else if (x < xlo_) {
            if (target_ < xlo_) {
                set(hi, xhi_, lo, xlo_);
                set(lo, xlo_, index, x);
            }
        } else if (x <= xhi_) {
            if (target_ <= x)
                set(hi, xhi_, index, x);
            else
                set(lo, xlo_, index, x);
        } else if (xhi_ < target_) {
            set(lo, xlo_, hi, xhi_);
            set(hi, xhi_, index, x);
        }
        ++count_;
    }
    bool found() const { return count_ >= 2; }

    int lo = 0;
    int hi = 0;

private:
    static void set(int& slot, double& slotX, int index, double x) {
        slot = index;
        slotX = x;
    }
    double target_;
    double xlo_ = 0;
    double xhi_ = 0;
    int count_ = 0;
};

// Levels of the pair interpolated logarithmically in x (flow or pressure).
Levels interpolateLevels(const SoundPoint& lo, const SoundPoint& hi, double xlo, double xhi,
                         double x) {
    Levels levels{};
    for (int band = 0; band < FLOW_BANDS; ++band)
        levels[band] = PFlowData::LogLinInterp(static_cast<float>(xlo), static_cast<float>(xhi),
                                               static_cast<float>(x), lo.lw[band], hi.lw[band]);
    return levels;
}

float clampLevel(float level) {
    return std::clamp(level, 0.0f, 99.0f);
}

// Area of the connection duct, m^2.
double ductArea(const ewaductsizetype& duct) {
    if (duct.shape == 0) return duct.size1 * 0.785398163375 / 1000 * duct.size1 / 1000;
    return (duct.size1 / 1000.0) * duct.size2 / 1000;
}

// Groups a value joins: the first whose reference lies within the tolerance
// that `near` gives; -1 when a new group would exceed the limit.
template <class Near> int joinGroup(std::vector<double>& groups, double value, Near near) {
    for (size_t g = 0; g < groups.size(); ++g)
        if (near(value, groups[g])) return static_cast<int>(g);
    if (groups.size() == MAX_SOUND_GROUPS) return -1;
    groups.push_back(value);
    return static_cast<int>(groups.size() - 1);
}

} // namespace

short PFlowData::Lw(float q, float dp, float lw[FLOW_BANDS], const ewaductsizetype* duct) const {
    std::fill(lw, lw + FLOW_BANDS, 0.0f);
    if (q < 0.001f) return FLOW_INVALID;
    if (header_count == 0) return FLOW_NO_DATA;
    if (sound_count < 2) return FLOW_NO_SOUND_VALUE;
    switch (curve_type) {
    case FLOW_CONST_K:
    case FLOW_CONST_K_VELOCITY:
    case FLOW_FLOATING:
        return LwConstkFloatkConstv(q, dp, lw, duct);
    case FLOW_DAMPER:
    case FLOW_DAMPER_VELOCITY:
    case FLOW_CONST_RANGE:
        return LwDamperQVDamperVConstL(q, dp, lw, duct);
    case FLOW_CONST_FLOW:
        return LwConstQV(q, dp, lw, duct);
    default:
        return FLOW_NO_DATA;
    }
}

short PFlowData::LwConstkFloatkConstv(float q, float, float lw[FLOW_BANDS],
                                      const ewaductsizetype* duct) const {
    // The pressure follows from the device's own curve.
    float dp = DptotMin(q);
    ParamRemoveDpCorr(q, dp);
    if (dp <= 1e-7f) return FLOW_NO_SOUND_VALUE;
    const int n = Count(sound_count, FLOW_MAX_SOUND);
    BracketPair pair(q);
    for (int i = 0; i < n; ++i)
        pair.add(i, sound_points[i].flow);
    if (!pair.found()) return FLOW_NO_SOUND_VALUE;
    const SoundPoint& lo = sound_points[pair.lo];
    const SoundPoint& hi = sound_points[pair.hi];
    const Levels levels = curve_type == FLOW_FLOATING
                              ? interpolateLevels(lo, hi, lo.flow, hi.flow, q)
                              : interpolateLevels(lo, hi, lo.dp, hi.dp, dp);
    for (int band = 0; band < FLOW_BANDS; ++band)
        lw[band] = clampLevel(levels[band]);
    return LwCorrections(lw, duct);
}

short PFlowData::LwDamperQVDamperVConstL(float q, float dp, float lw[FLOW_BANDS],
                                         const ewaductsizetype* duct) const {
    float min = 0;
    float max = 0;
    MinMaxDptot(q, min, max);
    dp = std::max(std::min(dp, max), min);
    ParamRemoveDpCorr(q, dp);
    if (dp <= 1e-7f) // no pressure range: nothing to place on the sound curves
        return FLOW_NO_SOUND_VALUE;
    const double k = dp / (static_cast<double>(q) * q);

    // Sound points lie on curves of equal k-value, one per damper position.
    const int n = Count(sound_count, FLOW_MAX_SOUND);
    std::vector<double> groupK;
    std::vector<double> pointK(n);
    for (int i = 0; i < n; ++i) {
        const SoundPoint& p = sound_points[i];
        if (p.flow < 0.001f || p.dp < 0.001f) return FLOW_NO_SOUND_VALUE;
        pointK[i] = p.dp / (static_cast<double>(p.flow) * p.flow);
        if (joinGroup(groupK, pointK[i],
                      [](double v, double g) { return std::fabs(v - g) < 0.1 * g; }) < 0)
            return FLOW_NO_SOUND_VALUE;
    }
    const int groups = static_cast<int>(groupK.size());
    if (groups < 2) return FLOW_NO_SOUND_VALUE;
    int a = 0;
    for (int i = 1; i <= groups - 2; ++i)
        if (groupK[i] > k) a = i;
    if (groupK[a + 1] >= groupK[a]) return FLOW_NO_SOUND_VALUE;

    Levels groupLevels[2];
    double groupFlow[2];
    for (int side = 0; side < 2; ++side) {
        const double K = groupK[a + side];
        groupFlow[side] = std::sqrt(dp / K);
        BracketPair pair(groupFlow[side]);
        for (int i = 0; i < n; ++i)
            if (std::fabs(pointK[i] - K) <= 0.1 * K) pair.add(i, sound_points[i].flow);
        if (!pair.found()) return FLOW_NO_SOUND_VALUE;
        const SoundPoint& lo = sound_points[pair.lo];
        const SoundPoint& hi = sound_points[pair.hi];
        groupLevels[side] = interpolateLevels(lo, hi, lo.dp, hi.dp, dp);
    }
    for (int band = 0; band < FLOW_BANDS; ++band)
        lw[band] = clampLevel(LogLinInterp(static_cast<float>(groupFlow[0]),
                                           static_cast<float>(groupFlow[1]), q,
                                           groupLevels[0][band], groupLevels[1][band]));
    return LwCorrections(lw, duct);
}

short PFlowData::LwConstQV(float q, float dp, float lw[FLOW_BANDS],
                           const ewaductsizetype* duct) const {
    float min = 0;
    float max = 0;
    MinMaxDptot(q, min, max);
    // Outside its working range a controller gains 30 dB per decade of
    // pressure and of flow; the logarithms need positive limits.
    if (dp <= 0 || min <= 0 || max <= 0 || header.qmin <= 0 || header.qmax <= 0)
        return FLOW_NO_SOUND_VALUE;
    double correction = 0;
    if (dp < min) {
        correction = 30 * (std::log10(dp) - std::log10(min));
        dp = min;
    } else if (dp > max) {
        correction = 30 * (std::log10(dp) - std::log10(max));
        dp = max;
    }
    if (q < header.qmin) {
        correction += 30 * (std::log10(q) - std::log10(header.qmin));
        q = header.qmin;
    } else if (q > header.qmax) {
        correction += 30 * (std::log10(q) - std::log10(header.qmax));
        q = header.qmax;
    }
    ParamRemoveDpCorr(q, dp);

    // Sound points lie on curves of equal flow, one per controller setting.
    const int n = Count(sound_count, FLOW_MAX_SOUND);
    std::vector<double> groupQ;
    for (int i = 0; i < n; ++i) {
        const SoundPoint& p = sound_points[i];
        if (p.flow < 0.001f || p.dp < 0.001f) return FLOW_NO_SOUND_VALUE;
        if (joinGroup(groupQ, p.flow, [](double v, double g) { return std::fabs(v - g) < 0.1; }) <
            0)
            return FLOW_NO_SOUND_VALUE;
    }
    const int groups = static_cast<int>(groupQ.size());
    if (groups < 2) return FLOW_NO_SOUND_VALUE;
    int j = 1;
    while (j < groups - 1 && groupQ[j] <= q)
        ++j;

    Levels groupLevels[2];
    for (int side = 0; side < 2; ++side) {
        const double Q = groupQ[j - 1 + side];
        BracketPair pair(dp);
        for (int i = 0; i < n; ++i)
            if (std::fabs(sound_points[i].flow - Q) <= 0.1) pair.add(i, sound_points[i].dp);
        if (!pair.found()) return FLOW_NO_SOUND_VALUE;
        const SoundPoint& lo = sound_points[pair.lo];
        const SoundPoint& hi = sound_points[pair.hi];
        groupLevels[side] = interpolateLevels(lo, hi, lo.dp, hi.dp, dp);
        for (float& level : groupLevels[side])
            level = std::min(level, 99.0f);
    }
    for (int band = 0; band < FLOW_BANDS; ++band)
        lw[band] = clampLevel(static_cast<float>(
            LogLinInterp(static_cast<float>(groupQ[j - 1]), static_cast<float>(groupQ[j]), q,
                         groupLevels[0][band], groupLevels[1][band]) +
            correction));
    return LwCorrections(lw, duct);
}

short PFlowData::LwCorrections(float lw[FLOW_BANDS], const ewaductsizetype* duct) const {
    if (std::fabs(lw_area_coef) > 0.1f) {
        const double area = duct ? ductArea(*duct) : 0;
        if (area < 1e-7) return 0;
        const float correction = static_cast<float>(lw_area_coef / 3.0 * 10 * std::log10(area));
        for (int band = 0; band < FLOW_BANDS; ++band)
            lw[band] += correction;
    }
    ParamLwCorr(lw);
    return 0;
}

short PFlowData::DLw(float q, float dp, float attenuation[FLOW_BANDS]) const {
    std::fill(attenuation, attenuation + FLOW_BANDS, 0.0f);
    if (header_count == 0) return 0;
    const int n = Count(dlw_count, FLOW_MAX_DLW);
    if (dlw_fixed_count != 0) {
        std::copy(dlw_fixed, dlw_fixed + FLOW_BANDS, attenuation);
    } else if (n == 1) {
        std::copy(dlw_points[0].dlw, dlw_points[0].dlw + FLOW_BANDS, attenuation);
    } else if (curve_type > 19 && n > 1 && dlw_points[0].x < dlw_points[1].x) {
        const AttenuationPoint& p0 = dlw_points[0];
        const AttenuationPoint& p1 = dlw_points[1];
        double t = 0;
        if (curve_type == FLOW_CONST_FLOW) {
            t = (q - p0.x) / (p1.x - p0.x);
        } else {
            float position = 0;
            if (DamperPos(q, dp, position) >= -1) t = (position - p0.x) / (p1.x - p0.x);
        }
        for (int band = 0; band < FLOW_BANDS; ++band)
            attenuation[band] =
                static_cast<float>(p0.dlw[band] + (p1.dlw[band] - p0.dlw[band]) * t);
    } else {
        return 0;
    }
    ParamDLwCorr(attenuation);
    return 0;
}

float PFlowData::LpA(const float lw[FLOW_BANDS]) const {
    float lp[FLOW_BANDS];
    RoomPressureLevels(lw, room_damp, lp);
    return static_cast<float>(AWeightedLevel(lp));
}

float PFlowData::EndRefA(int band, float area) {
    struct Fit {
        double maxArea;
        bool maxIncluded;
        double c[6];
    };
    static constexpr Fit fits[5] = {
        {2.0, true, {-4.180323, 0.005358645, 4.479978, -2.089967, 2.89852, -0.8244423}},
        {2.0, false, {-5.132286, -0.006359372, -4.883283, 9.80316, -5.098264, 1.19296}},
        {0.6, false, {-3.530523, 0.01298109, -5.984685, 8.345772, -2.697747, 0.3195841}},
        {0.2, false, {-2.109755, 0.0184693, -5.735232, 12.5837, -9.256503, 2.383516}},
        {0.05, false, {-0.06347646, 0.01996665, -0.5754496, 1.910558, -1.943477, 0.5582853}},
    };
    if (band < 0 || band > 4) return 0;
    const Fit& fit = fits[band];
    const double a = area;
    if (!(a > 0) || a > fit.maxArea || (a == fit.maxArea && !fit.maxIncluded)) return 0;
    const double er = fit.c[0] * std::log(a) + fit.c[1] / a + fit.c[2] + fit.c[3] * a +
                      fit.c[4] * a * a + fit.c[5] * a * a * a;
    return static_cast<float>(std::max(er, 0.0));
}

void PFlowData::CheckEndReflection() {
    // Applied once: the stored levels are then the levels heard in the room.
    if (end_reflection_applied || sound_count == 0 || ClassIs("ASD") || ClassIs("AEX") ||
        ClassIs("CCB") || duct_area < 1e-6f)
        return;
    const int n = Count(sound_count, FLOW_MAX_SOUND);
    for (int i = 0; i < n; ++i)
        std::copy(sound_points[i].lw, sound_points[i].lw + FLOW_BANDS, measured_lw[i]);
    end_reflection_applied = true;
    for (int band = 0; band < FLOW_BANDS; ++band) {
        const int e = static_cast<int>(std::floor(EndRefA(band, duct_area) + 0.5));
        for (int i = 0; i < n; ++i) {
            uint8_t& level = sound_points[i].lw[band];
            level = level > e ? static_cast<uint8_t>(level - e) : 0;
        }
    }
}
