#pragma once
// The sample scene of the drawing engine: an air-handling unit with a
// rectangular and a round duct, connection frames, arrows, texts, an arc,
// an ellipse, a symbol, a half-round tray and insertion points, seen from an
// oblique viewpoint.
#include "Gdi/DeviceContext.h"

namespace velkora::draw {

// Draws the scene over the whole device (width x height pixels); `hidden`
// paints it as a hidden-line view (Active 2D output) instead of drawing
// each primitive at once. False when a primitive was refused.
bool drawSampleScene(gdi::HDC dc, int width, int height, bool hidden = false);

} // namespace velkora::draw
