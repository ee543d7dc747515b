#pragma once
// Shapes in device space cut to a clip region, for back-ends whose output
// has no clipping of its own (print drawings, DXF): the runs of a polyline
// and the pieces of a polygon inside each of the region's rectangles.
#include "Gdi/DeviceContext.h"

#include <vector>

namespace velkora::gdi {

// True when no clip cuts the points: no clip, or one rectangle holds them.
bool unclipped(const std::vector<DevicePoint>& points, const Region* clip);

// The runs of the polyline inside the region (the polyline itself when
// nothing cuts it).
std::vector<std::vector<DevicePoint>> clipPolyline(const std::vector<DevicePoint>& points,
                                                   const Region* clip);

// The pieces of the polygon inside the region, each with at least three
// points (the polygon itself when nothing cuts it).
std::vector<std::vector<DevicePoint>> clipPolygon(const std::vector<DevicePoint>& points,
                                                  const Region* clip);

// Whether a box of device points meets the region (always without one).
bool meetsClip(const std::vector<DevicePoint>& points, const Region* clip);

// The circle an Ellipse record of the context draws, in device space;
// false for an ellipse that is not round (radii a pixel apart or more).
bool circleOnDevice(const DeviceContext& dc, const GdiRecord& ellipse, DevicePoint& centre,
                    double& radius);

// Every k-th point, so that at most `limit` remain.
std::vector<DevicePoint> thinned(const std::vector<DevicePoint>& points, size_t limit);

} // namespace velkora::gdi
