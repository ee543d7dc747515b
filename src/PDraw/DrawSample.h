#pragma once
// The sample scene of the drawing engine: an air-handling unit with a
// rectangular and a round duct, connection frames, arrows, texts, an arc,
// an ellipse, a symbol, a half-round tray and insertion points, seen from an
// oblique viewpoint.
#include "Gdi/DeviceContext.h"
#include "velkora/PDraw.h"

namespace velkora::draw {

// Draws the scene over the whole device (width x height pixels) on the
// device context (DR_MODE_HDC), as a hidden-line view (DR_MODE_ACTIVE2D:
// Active 2D output) or through OpenGL, lit (DR_MODE_OPENGL: the solids light
// grey with dark edges; tube arcs have no OpenGL form, so the tray is left
// out); false when a primitive was refused.
bool drawSampleScene(gdi::HDC dc, int width, int height, DR_MODE mode = DR_MODE_HDC);
// The scene's view on a device of width x height pixels.
void setSampleView(PDraw& draw, int width, int height);

} // namespace velkora::draw
