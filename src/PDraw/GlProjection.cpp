#include "PDraw/GlProjection.h"

#include <algorithm>
#include <cmath>

namespace velkora::draw {

double glLightDistance(double viewEyeDistance) {
    return viewEyeDistance < 1 ? 10000.0 : viewEyeDistance;
}

GlDepthRange glPerspectiveDepthRange(double eyeDistance, double nearDepth, double farDepth) {
    GlDepthRange range;
    range.nearPlane = nearDepth > 0 ? nearDepth : eyeDistance / 1000;
    range.farPlane = farDepth > range.nearPlane ? farDepth : range.nearPlane * 1000;
    return range;
}

GlTubeRadii glTubeRadii(double radius) {
    const double r = std::fabs(radius);
    return {r - std::min(0.4, r / 2), r + 0.4};
}

} // namespace velkora::draw
