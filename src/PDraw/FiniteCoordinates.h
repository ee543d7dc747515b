#pragma once
// Coordinates that are not finite numbers have no place on any output:
// every primitive checks its points, its sizes and angles and the current
// ECS here before it reaches the back-end of the draw mode, so the device
// context, the hidden-line model and OpenGL refuse such a primitive alike,
// with a report, and draw nothing of it.
#include "velkora/PDraw.h"

#include <initializer_list>

namespace velkora::draw {

// True when the points (three numbers each), the numbers and the current
// ECS are all finite; else an error report naming `primitive` and false.
bool finiteCoordinates(PDraw& draw, const char* primitive,
                       std::initializer_list<const double*> points,
                       std::initializer_list<double> numbers = {});
// The same for a list of n points.
bool finiteCoordinates(PDraw& draw, const char* primitive, int n, DR_POINTLIST points);

} // namespace velkora::draw
