#ifndef VELKORA_NOISE_RATING_H
#define VELKORA_NOISE_RATING_H
// Single-number ratings of a room's noise from its octave-band sound
// pressure levels: the noise rating NR and the noise criterion NC. Levels
// are in dB for the eight octave bands 63 Hz to 8 kHz (FLOW_BANDS, in the
// order of the flow data). Pure functions; nothing is reported.
//
// A device's sound power Lw reaches the room as Lp = Lw - D per band, D the
// room attenuation of its flow data (PFlowData::GetRoomDamp, 4 dB unless the
// host sets another: 10 lg(A / 4) for A = 10 m2 of equivalent absorption).
#include "velkora/Export.h"
#include "velkora/FlowElements.h"

// The noise rating of a spectrum: the highest of (Lp - a) / b over the
// bands, where NR curve N is L = a + b * N (ISO/R 1996:1971, the curves of
// Kosten and van Os). Not rounded: NR 29.4 lies below the NR 30 curve.
VELKORA_API double NoiseRating(const float lp[FLOW_BANDS]);

// The level of the NR curve `nr` in band `band` (0 for 63 Hz ... 7 for
// 8 kHz), dB; 0 for a band outside that range.
VELKORA_API double NoiseRatingCurve(int band, double nr);

// The noise criterion of a spectrum after ANSI S12.2 (the tangency rating):
// the highest, over the bands, of the NC value whose curve passes through
// the band's level, the tabulated curves NC 15 to NC 70 interpolated
// linearly between neighbours (and extended by the nearest two beyond
// them). Not rounded.
VELKORA_API double NoiseCriterion(const float lp[FLOW_BANDS]);

// The level of the NC curve `nc` in band `band`, dB, interpolated as above;
// 0 for a band outside 0 to 7.
VELKORA_API double NoiseCriterionCurve(int band, double nc);

// The octave-band sound pressure levels in a room of attenuation `damp` dB
// from the sound power levels `lw`.
VELKORA_API void RoomPressureLevels(const float lw[FLOW_BANDS], float damp, float lp[FLOW_BANDS]);

/// The energy sum of `count` levels in dB, 10 lg of the sum of 10^(L/10):
/// two devices of 40 dB make 43 dB. Minus infinity for no level.
VELKORA_API double EnergySum(const float* levels, int count);

/// The A-weighted level of octave-band levels, dB(A): the energy sum of each
/// band's level with the band's A-weighting (IEC 61672-1: -26.2, -16.1, -8.6,
/// -3.2, 0, +1.2, +1.0 and -1.1 dB from 63 Hz to 8 kHz).
VELKORA_API double AWeightedLevel(const float levels[FLOW_BANDS]);

/// The equivalent absorption area of a room after Sabine, m2: A = 0.161 V / T
/// for a volume V in m3 and a reverberation time T in s; 0 unless both are
/// positive.
VELKORA_API double SabineAbsorptionArea(double volume, double reverberationTime);

/// The room attenuation D = 10 lg(A / 4) dB of an equivalent absorption area
/// A in m2 (the reverberant field of a room: Lp = Lw - D); 0 unless A is
/// positive. 10 m2 give the flow data's 4 dB.
VELKORA_API double RoomAttenuation(double absorptionArea);

#endif // VELKORA_NOISE_RATING_H
