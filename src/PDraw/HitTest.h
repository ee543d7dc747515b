#pragma once
// The hit test of one object whose extents are known to be valid at every
// level, for searches that have its device extents at hand.
#include "velkora/GdiTypes.h"
#include "velkora/PDraw.h"

namespace velkora::draw {

// IsObjAtPos of `hobj` with the device extents from `min` to `max` (x, y).
bool isAtPos(PDraw& draw, long hobj, const double min[2], const double max[2], const gdi::RECT& r,
             int mode);

} // namespace velkora::draw
