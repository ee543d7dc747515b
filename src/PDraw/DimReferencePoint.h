#pragma once
// Reference-point dimensioning of the level sets.
#include "PDraw/DimState.h"

namespace velkora::draw {

// Rewrites one level for the reference point r along the lines (across: r
// across them): gaps up to r and from r filled, lines over r split there,
// and every line given the terminators, text position and value that make
// it read the distance of its far end from r. New dimensions come from the
// working array while it has room; a level keeps at most 50 lines.
void SwitchOneLevelToReferencePointMode(DimState& st, DR_DIMLEVEL& level, double r, double across);

// From the outermost level inwards, drops the lines at the ends of each
// level whose measured end another level measures too; then closes up.
void ExcludeDoubleReferencePointDimensionLines(DR_DIMLEVELSET& set, double r);

// All four level sets for the reference point (rx, ry) in the plane.
void SwitchToReferencePointMode(DimState& st, double rx, double ry);

} // namespace velkora::draw
