#pragma once
// Painting the visible result of Active 2D output: a model of move-to,
// line-to and text-line nodes in device coordinates.
#include "Gdi/DeviceContext.h"
#include "ServiceLib/HiddenLine.h"

class PDraw;

namespace velkora::draw {

// Paints the nodes in order with the state's pens and fonts, cut to its
// clipping rectangle when clipping is on. 0, or -1 (reported) at a text
// line whose font node is missing.
int paintActive2DResult(PDraw& draw, gdi::HDC hdc, Cgm_model& result);

} // namespace velkora::draw
