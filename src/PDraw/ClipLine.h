#pragma once
// Cutting a segment to an axis-aligned rectangle of the xy plane (the
// clipping rectangle of Active 2D painting, in device coordinates).
#include <cstdint>

namespace velkora::draw {

// Four-character codes of the rectangle's borders.
constexpr int32_t kBorderXMin = 0x584D696E; // "XMin"
constexpr int32_t kBorderXMax = 0x584D6178; // "XMax"
constexpr int32_t kBorderYMin = 0x594D696E; // "YMin"
constexpr int32_t kBorderYMax = 0x594D6178; // "YMax"

constexpr int kClipInside = 0;
constexpr int kClipCut = 1;
constexpr int kClipOutside = 2;

// Cuts p0-p1 (in place) to the inner side of one border of the rectangle:
// kClipInside when nothing was cut, kClipCut, kClipOutside when the segment
// lies wholly beyond it; -1 for an unrecognized border (reported).
int ClipLineAgainstBorder(double p0[3], double p1[3], const double RMin[3], const double RMax[3],
                          int32_t border);

// Cuts L0-L1 to the rectangle RMin-RMax: kClipOutside (outputs untouched)
// when it lies wholly outside, else kClipInside or kClipCut with the ends
// written to the outputs that are not null; -1 for null arguments
// (reported).
int ClipLineToRect(const double L0[3], const double L1[3], const double RMin[3],
                   const double RMax[3], double out0[3], double out1[3]);

} // namespace velkora::draw
