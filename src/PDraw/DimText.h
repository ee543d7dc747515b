#pragma once
// Where the line-font text of a dimension line lies: along the line by its
// text position, a little off it on the side that reads upright in the
// current view. Drawing and text placement share it.
#include "PDraw/DimRecord.h"
#include "velkora/PDraw.h"

namespace velkora::draw {

// A dimension-line object in its ECS: the first end has the smaller
// coordinate along the line; t runs to the second end, n across it.
struct DimLineAxes {
    double first[3], second[3];
    double t[3], n[3];
    double length = 0;
};
// False when the object lacks its system or its ends.
bool dimLineAxes(PDraw& draw, long h, Cgm_coordsystem& ecs, DimLineAxes& axes);

// The text's box: its anchor on the line, the reading direction x and its
// up y (unit vectors in the ECS), and the box from `bottom` to `bottom +
// height` along y and half its width either side of the anchor along x.
struct DimTextBox {
    double anchor[3];
    double x[3], y[3];
    double width = 0, height = 0, bottom = 0;
};

// The box of `text` at a text position (see velkora/PDrawDimension.h) and
// `gap` (how much further out an outside text stands). The current system
// must be the line's ECS.
DimTextBox dimTextBox(PDraw& draw, const char* text, const DimLineAxes& axes, int position,
                      double gap, const DimStyleValues& style);

} // namespace velkora::draw
