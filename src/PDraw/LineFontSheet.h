#pragma once
// A specimen sheet of the line font, drawn on any device context: every
// code from 32 to 255 in a chart, the twelve alignments around their
// reference points, rotated and scaled text and sample lines.
#include "Gdi/DeviceContext.h"

namespace velkora::draw {

// Draws the sheet (297 x 210 units, kept in proportion) over the whole
// device; the context's state is restored afterwards. False when a line
// cannot be drawn.
bool drawLineFontSheet(gdi::DeviceContext& dc);

} // namespace velkora::draw
