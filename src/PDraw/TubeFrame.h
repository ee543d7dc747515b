#pragma once
// The frame of a tube of elliptic section: its axis, the two axes of the
// section and the centres of both ends, all in the ECS the tube is drawn in.
#include "PDraw/Curves.h"
#include "ServiceLib/Geometry.h"

#include <cmath>
#include <memory>

namespace velkora::draw {

struct TubeFrame {
    double x[3], u[3], v[3];
    double ends[2][3];
    double ru = 0, rv = 0;

    // A tube of `length` along dir centred on `centre`: radius2 along the
    // default normal of dir (v), radius3 across (u = v × x). False when dir
    // has no length.
    bool make(const double centre[3], const double dir[3], double length, double radius2,
              double radius3) {
        gm_vector_copy(x, dir);
        if (gm_vector_normalize(x) != GM_OK || gm_vector_default_normal(x, v) != GM_OK)
            return false;
        gm_vector_crossproduct(v, x, u);
        rv = std::fabs(radius2);
        ru = std::fabs(radius3);
        gm_point_move_unitv(ends[0], centre, x, -length / 2);
        gm_point_move_unitv(ends[1], centre, x, length / 2);
        return true;
    }

    // The point of an end's section at parameter angle t (radians).
    void sectionPoint(int end, double t, double out[3]) const {
        for (int k = 0; k < 3; ++k)
            out[k] = ends[end][k] + ru * std::cos(t) * u[k] + rv * std::sin(t) * v[k];
    }

    // The end's outline over the parameter range in n points.
    std::unique_ptr<double[][3]> outline(int end, const ArcRange& range, int n) const {
        std::unique_ptr<double[][3]> points(new double[n][3]);
        for (int k = 0; k < n; ++k)
            sectionPoint(end, arcParameter(range, k, n) * 0.017453292519943278, points[k]);
        return points;
    }
};

} // namespace velkora::draw
