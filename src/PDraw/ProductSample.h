#pragma once
// The product drawing of the drawing engine's samples: an air terminal unit
// with a round inlet and a rectangular outlet, dimensioned in three views on
// an A3 sheet (ProductDrawing.h).
#include "Gdi/DeviceContext.h"

namespace velkora::draw {

// Draws the sheet as large as the device (width x height pixels) allows;
// false when a primitive or a dimension was refused. Needs the private
// project database's dictionary (PDraw.ddq) on the path search.
bool drawProductSample(gdi::HDC dc, int width, int height);

} // namespace velkora::draw
