// Ellipses and elliptic arcs broken into points.
#include "PDraw/Curves.h"
#include "PDraw/DeviceOutput.h"
#include "PLib/Report.h"
#include "ServiceLib/Geometry.h"
#include "velkora/NullValues.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr const char* kPDrawCurvesSource = "PDraw/PDrawCurves";
constexpr double kRadToDeg = 57.29577951308238;
// An arc gets one point more for every 360/19 degrees it spans.
constexpr double kArcStep = 360.0 / 19.0;

struct UnitCircle {
    std::array<double, velkora::draw::NSPLITCIRCLE> cos;
    std::array<double, velkora::draw::NSPLITCIRCLE> sin;
};

// The cosines and sines of the full ellipse's points, computed once.
const UnitCircle& unitCircle() {
    static const UnitCircle table = [] {
        UnitCircle t;
        for (int k = 0; k < velkora::draw::NSPLITCIRCLE; ++k) {
            t.cos[k] = std::cos(k * 0.314159265358979);
            t.sin[k] = std::sin(k * 0.314159265358979);
        }
        return t;
    }();
    return table;
}

} // namespace

namespace velkora::draw {

double EllipseAngle(double radx, double rady, double angleDeg) {
    if (radx < 0.0001 || rady < 0.001)
        return VK_FAIL(NULLDOUBLE, kPDrawCurvesSource,
                       "EllipseAngle radx < 0.0001 || rady < 0.001");
    // Into [0, 360): a whole turn is the same ray as none.
    double angle = std::fmod(angleDeg, 360.0);
    if (angle < 0) angle += 360.0;
    if (!(angle < 360.0)) angle = 0;
    const double a = radx * radx, b = rady * rady, t = std::tan(angle * kDegToRad);
    const double x = std::sqrt(a * b / (a * t * t + b));
    // Rounding can put x / radx a hair above 1.
    const double p = std::acos(std::clamp(x / radx, -1.0, 1.0)) * kRadToDeg;
    if (angle < 90) return p;
    if (angle < 180) return 180 - p;
    if (angle < 270) return 180 + p;
    return 360 - p;
}

ArcRange arcRange(double radx, double rady, double startDeg, double endDeg) {
    ArcRange range;
    range.a = EllipseAngle(radx, rady, startDeg);
    range.b = EllipseAngle(radx, rady, endDeg);
    range.full = std::fabs(range.a - range.b) < 0.01;
    if (!range.full && range.a >= range.b) range.b += 360;
    return range;
}

int arcPointCount(const ArcRange& range) {
    if (range.full) return NSPLITCIRCLE;
    // Never fewer than the two ends, so that a short arc is still drawn.
    return std::max(2, static_cast<int>(std::ceil((range.b - range.a) / kArcStep)));
}

double arcParameter(const ArcRange& range, int k, int n) {
    if (range.full) return k * 360.0 / NSPLITCIRCLE;
    return k == n - 1 ? range.b : range.a + k * (range.b - range.a) / (n - 1);
}

} // namespace velkora::draw

DR_POINTLIST PDraw::ellipsePoints(const double centre[3], double radx, double rady, int* n) {
    if (!centre) {
        VK_REPORT(velkora::Severity::Error, kPDrawCurvesSource,
                  "PDraw::ellipsePoints():  center==NULL.");
        return nullptr;
    }
    const UnitCircle& unit = unitCircle();
    double(&points)[velkora::draw::NSPLITCIRCLE][3] =
        velkora::draw::deviceOutput(*this).curvePoints;
    for (int k = 0; k < velkora::draw::NSPLITCIRCLE; ++k)
        gm_point_set(points[k], centre[0] + radx * unit.cos[k], centre[1] + rady * unit.sin[k],
                     centre[2]);
    if (n) *n = velkora::draw::NSPLITCIRCLE;
    return points;
}

DR_POINTLIST PDraw::ellipseArcPoints(const double centre[3], double radx, double rady, int* n,
                                     double startDeg, double endDeg) {
    if (!centre) {
        VK_REPORT(velkora::Severity::Error, kPDrawCurvesSource,
                  "PDraw::ellipseArcPoints():  center==NULL.");
        return nullptr;
    }
    const velkora::draw::ArcRange range = velkora::draw::arcRange(radx, rady, startDeg, endDeg);
    if (range.full) return ellipsePoints(centre, radx, rady, n);
    const int count = velkora::draw::arcPointCount(range);
    if (count > velkora::draw::NSPLITCIRCLE) {
        VK_REPORT(velkora::Severity::Error, kPDrawCurvesSource,
                  "ellipseArcPoints npoint > NSPLITCIRCLE");
        return nullptr;
    }
    double(&points)[velkora::draw::NSPLITCIRCLE][3] =
        velkora::draw::deviceOutput(*this).curvePoints;
    for (int k = 0; k < count; ++k) {
        const double t = velkora::draw::arcParameter(range, k, count) * velkora::draw::kDegToRad;
        gm_point_set(points[k], centre[0] + radx * std::cos(t), centre[1] + rady * std::sin(t),
                     centre[2]);
    }
    if (n) *n = count;
    return points;
}
