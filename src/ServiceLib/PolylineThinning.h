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
// `tolerance` of the segment between the kept points around it (the
// farthest point of a stretch is kept and both halves are looked at again).
// Points that are not finite are kept.
std::vector<size_t> keptPoints(std::span<const Cgm_point> points, double tolerance);

} // namespace velkora::geometry
