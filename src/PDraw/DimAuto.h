#pragma once
// What the steps of automatic dimensioning share: the drawing's extents,
// snap points in WCS, the dimension-line plane and points projected into it.
#include "velkora/PDraw.h"

#include <vector>

namespace velkora::draw {

// The box of every object but dimension lines and reference-point markers
// in WCS; false when there is none.
bool drawingExtentsWCS(PDraw& draw, DR_MINMAXPOINT& box);
// The box of each of those objects in the dimension-line plane of `face`.
std::vector<DR_MINMAXPOINT> objectBoxesInPlane(PDraw& draw, DR_FACE face);
// The same box seen in the dimension-line plane of `face` (x and y of the
// plane); false when there is none.
bool drawingExtentsInPlane(PDraw& draw, DR_FACE face, DR_MINMAXPOINT& box);

// The WCS point of a snap type on the object standing for hPart (part 0:
// the box of the drawing's extents, or for an explicit point WCS itself).
// False (reported) when the part or the type is unknown.
bool snapPointWCS(PDraw& draw, int type, int hPart, const double* explicitPoint, double out[3]);

// The face of the dimension-line plane: the settings' face, else the one
// turned to the viewer (the front, 4, for an oblique view).
DR_FACE dimensionPlaneFace(PDraw& draw, const CDimensionsSettings& settings);

// A dimension-line object from p1 to p2 in the plane of `face` placed by
// `box` (DimInsert_v2 with the face): its handle, or a negative code.
long insertDimensionLine(PDraw& draw, const double p1[3], const double p2[3], const char* text,
                         long style, int group, const DR_MINMAXPOINT& box, DR_FACE face);

// A WCS point in the x and y of the plane of `face` (z = 0).
void projectToPlane(DR_FACE face, const double p[3], double out[3]);

} // namespace velkora::draw
