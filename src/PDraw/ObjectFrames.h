#pragma once
// The world coordinate system of a drawing object: its own ECS
// (DRATT_ECS), multiplied after by its parent's ECS when DRATT_PARENT names
// an object that has one. Only one level of parent is followed.
#include "velkora/GeometryTypes.h"

class PDraw;

namespace velkora::draw {

// False (cs untouched) when the object has no ECS of its own.
bool objectWorldCS(PDraw& draw, long hobj, Cgm_coordsystem cs);

} // namespace velkora::draw
