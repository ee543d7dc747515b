/*
 * Guards each drawing primitive against numbers that are not finite. The primitive's own points
 * (three numbers each) and scalar numbers are checked first, and then the 4×4 current coordinate
 * system from TopCS. The first failure reports an error naming the primitive and yields false, so
 * the caller draws nothing. Both overloads share refuse and finiteSystem, so a bad point is
 * reported before the system is examined.
 */
#include "PDraw/FiniteCoordinates.h"

#include "PDraw/ReportSources.h"
#include "PLib/Report.h"

#include <algorithm>
#include <cmath>

namespace velkora::draw {

namespace {

bool finite(double v) {
    return std::isfinite(v);
}

bool finitePoint(const double* p) {
    return std::all_of(p, p + 3, finite);
}

// The current ECS, checked after the primitive's own numbers.
bool finiteSystem(PDraw& draw, const char* primitive) {
    const Cgm_coordsystem& cs = draw.TopCS();
    if (std::all_of(cs, cs + 4,
                    [](const double* row) { return std::all_of(row, row + 4, finite); }))
        return true;
    VK_REPORT(Severity::Error, kPDrawPrimSource,
              "PDraw::%s(): the current coordinate system is not finite; nothing drawn.",
              primitive);
    return false;
}

bool refuse(const char* primitive) {
    VK_REPORT(Severity::Error, kPDrawPrimSource,
              "PDraw::%s(): a coordinate is not finite; nothing drawn.", primitive);
    return false;
}

} // namespace

bool finiteCoordinates(PDraw& draw, const char* primitive,
                       std::initializer_list<const double*> points,
                       std::initializer_list<double> numbers) {
    if (!std::all_of(points.begin(), points.end(), finitePoint) ||
        !std::all_of(numbers.begin(), numbers.end(), finite))
        return refuse(primitive);
    return finiteSystem(draw, primitive);
}

bool finiteCoordinates(PDraw& draw, const char* primitive, int n, DR_POINTLIST points) {
    // A negative n is clamped to 0, so no points are checked and only the system check decides.
    if (!std::all_of(points, points + std::max(n, 0), finitePoint)) return refuse(primitive);
    return finiteSystem(draw, primitive);
}

} // namespace velkora::draw
