#pragma once
// Boxes of points (DR_MINMAXPOINT): grown point by point, and the box of
// another box's eight corners carried through a mapping.
#include "velkora/PDraw.h"

#include <cmath>

namespace velkora::draw {

// True when the box is invalid or every coordinate of it is a finite number.
inline bool finiteBox(const DR_MINMAXPOINT& box) {
    if (!box.fIsValid) return true;
    for (int k = 0; k < 3; ++k)
        if (!std::isfinite(box.min[k]) || !std::isfinite(box.max[k])) return false;
    return true;
}

// Widens `box` to hold `p` (the first point makes it valid).
inline void addToBox(DR_MINMAXPOINT& box, const double p[3]) {
    for (int k = 0; k < 3; ++k) {
        if (!box.fIsValid || p[k] < box.min[k]) box.min[k] = p[k];
        if (!box.fIsValid || p[k] > box.max[k]) box.max[k] = p[k];
    }
    box.fIsValid = true;
}

// The box of the eight corners of `box`, each mapped by map(corner, out).
template <class Map> DR_MINMAXPOINT mappedCorners(const DR_MINMAXPOINT& box, Map map) {
    DR_MINMAXPOINT result{};
    for (int corner = 0; corner < 8; ++corner) {
        const double p[3] = {(corner & 1) ? box.max[0] : box.min[0],
                             (corner & 2) ? box.max[1] : box.min[1],
                             (corner & 4) ? box.max[2] : box.min[2]};
        double q[3];
        map(p, q);
        addToBox(result, q);
    }
    return result;
}

} // namespace velkora::draw
