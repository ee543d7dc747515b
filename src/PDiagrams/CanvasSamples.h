#pragma once
// Two sample diagrams drawn through the canvas on any device context: a
// linear one (air velocity along a throw) and a logarithmic one (pressure
// drop over air flow), each with main and fine grids, labels on three
// edges, titles (one rotated), smoothed curves, markers and a slanted note.
// The gallery command and the benchmarks draw them.
#include "Gdi/DeviceContext.h"

namespace velkora::diagrams {

enum class SampleScale { Linear, Logarithmic };

// Draws the sample over the whole rectangle (device units) with `curves`
// smoothed curves (at most 10 differ; more repeat); false when the canvas
// cannot be made.
bool drawSampleCanvas(gdi::HDC hdc, const gdi::RECT& rect, SampleScale scale, int curves);

} // namespace velkora::diagrams
