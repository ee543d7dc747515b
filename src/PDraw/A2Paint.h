#pragma once
// Painting the visible result of Active 2D output: a model of move-to,
// line-to and text-line nodes in device coordinates, or the edge picture
// they are made from.
#include "ServiceLib/HiddenLine.h"
#include "velkora/GdiBasicTypes.h"

class PDraw;

namespace velkora::draw {

// Cgm_node flags of a text line in the line font (values: capital height,
// grid width and spacing), which the Active 2D back-end makes for a context
// that keeps CAD data.
inline constexpr int kLineFontTextLine = 1;

// Paints the nodes in order with the state's pens and fonts, cut to its
// clipping rectangle when clipping is on. 0, or -1 (reported) at a text
// line whose font node is missing.
int paintActive2DResult(PDraw& draw, gdi::HDC hdc, Cgm_model& result);
// Paints the pieces of a picture in eye coordinates joined into polylines,
// as gm_edgepic_to_polypic would give them, then its texts (taken out of
// the picture), in the device coordinates of the state's view; as
// paintActive2DResult. On a context that keeps CAD data, round edges of the
// state's model become arcs and circles.
int paintActive2DPicture(PDraw& draw, gdi::HDC hdc, Cgm_edgepic& picture);

} // namespace velkora::draw
