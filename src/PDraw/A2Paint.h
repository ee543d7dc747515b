#pragma once
// Painting the visible result of Active 2D output: a model of move-to,
// line-to and text-line nodes in device coordinates, or the edge picture
// they are made from.
#include "ServiceLib/HiddenLine.h"
#include "velkora/GdiBasicTypes.h"

class PDraw;

namespace velkora::draw {

// Paints the nodes in order with the state's pens and fonts, cut to its
// clipping rectangle when clipping is on. 0, or -1 (reported) at a text
// line whose font node is missing.
int paintActive2DResult(PDraw& draw, gdi::HDC hdc, Cgm_model& result);
// Paints the pieces of a picture in eye coordinates joined into polylines,
// as gm_edgepic_to_polypic would give them, then its texts (taken out of
// the picture), in the device coordinates of the state's view; as
// paintActive2DResult.
int paintActive2DPicture(PDraw& draw, gdi::HDC hdc, Cgm_edgepic& picture);

} // namespace velkora::draw
