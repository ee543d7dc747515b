#pragma once
// The level placement of automatic dimensioning: dimensions of one
// direction sorted onto stacked levels on the two sides of the drawing, so
// that the lines of one level never overlap.
#include "velkora/PDraw.h"

namespace velkora::draw {

// Positions of dimension lines closer than this are the same.
inline constexpr double kLevelEps = 1e-6;

// How span a = [a1, a2] lies against b = [b1, b2]: 5 when b starts inside
// a and ends beyond it, 4 when b ends inside a and starts before it, 3 when
// they are the same, 2 when a lies inside b, 1 when b lies inside a, else
// 0 (touching spans give 0). Values closer than 1e-6 count as equal.
int overlapCode(double a1, double a2, double b1, double b2);

// Places the n dimensions: setA is the set above (or right), setB below
// (or left); `location` the primary side (DR_DIMLINE_PRIMARY_LOCATION),
// `mode` the DR_PRIMARY_LOCATION_MODE, [emin, emax] the drawing's range
// across the dimensions. Dimensions shorter than `minimumLength` are
// dropped. A dimension that partly overlaps a placed one goes to the other
// side where the mode allows, else to a further level; a side whose levels
// are full hands the rest to the other, and one neither side holds is
// reported as a warning.
void PlaceDimensionLinesToLevels(DR_DIMENSION* dims, int n, DR_DIMLEVELSET& setA,
                                 DR_DIMLEVELSET& setB, int location, int mode, double emin,
                                 double emax, double minimumLength);

// Empties a level set.
void clearLevels(DR_DIMLEVELSET& set);

// Merges each level into the one below while none of their lines overlap.
void CompactLevels(DR_DIMLEVELSET& set);

// The span of a line (of its first dimension).
inline double lineStart(const DR_DIMLINE& line) {
    return line.dims[0]->spanStart;
}
inline double lineEnd(const DR_DIMLINE& line) {
    return line.dims[0]->spanEnd;
}

} // namespace velkora::draw
