#pragma once
// Thinning of polylines: the points that can go because the segment that
// replaces them passes within a tolerance of each of them.
#include "velkora/GeometryTypes.h"

#include <cstddef>
#include <span>
#include <vector>

namespace velkora::geometry {

// The indices, in order, of the points of a polyline to keep: the first and
// the last, and enough others that every point left out lies within
// `tolerance` of the segment between the kept points around it. From each
// kept point the next is the farthest along whose segment covers the points
// passed, as found by doubling and then halving the reach: the work grows
// with n log n at most, and as n where most points stay (a staircase).
// Points that are not finite are kept.
std::vector<size_t> keptPoints(std::span<const Cgm_point> points, double tolerance);

} // namespace velkora::geometry
