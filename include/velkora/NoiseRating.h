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

#endif // VELKORA_NOISE_RATING_H
