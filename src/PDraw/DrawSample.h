#pragma once
// The sample scene of the drawing engine: an air-handling unit with a
// rectangular and a round duct, connection frames, arrows, texts, an arc,
// an ellipse, a symbol, a half-round tray and insertion points, seen from an
// oblique viewpoint.
#include "velkora/Samples.h"

namespace velkora::draw {

// The scene's view on a device of width x height pixels.
void setSampleView(PDraw& draw, int width, int height);

} // namespace velkora::draw
