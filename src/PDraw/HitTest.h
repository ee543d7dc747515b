#pragma once
// The hit test of one object whose extents are known to be valid at every
// level, for searches that have its device extents, and what else the test
// needs of it, at hand.
#include "velkora/GdiBasicTypes.h"
#include "velkora/GeometryTypes.h"
#include "velkora/PDraw.h"

namespace velkora::draw {

// What the test of an object needs besides its extents; good until an
// attribute or the view changes.
struct HitSubject {
    const char* dim = nullptr; // the size attribute (unaligned)
    int dimBytes = 0;
    int type = 0;            // the primitive type
    bool placed = false;     // its size and world system are known
    bool invertible = false; // toDcs has an inverse, fromDcs
    Cgm_coordsystem world;   // ECS -> WCS
    Cgm_coordsystem toDcs;   // ECS -> DCS
    Cgm_coordsystem fromDcs; // DCS -> ECS, where the pick ray of a point pick is mapped
};

// Gathers what the test of `hobj` needs now.
HitSubject hitSubjectOf(PDraw& draw, long hobj);

// IsObjAtPos of `hobj` with the device extents from `min` to `max` (x, y),
// and what the test needs when `known` (else it is gathered).
bool isAtPos(PDraw& draw, long hobj, const double min[2], const double max[2], const gdi::RECT& r,
             int mode, const HitSubject* known = nullptr);

} // namespace velkora::draw
