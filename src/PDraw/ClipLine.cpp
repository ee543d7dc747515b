#include "PDraw/ClipLine.h"

#include "PDraw/ReportSources.h"
#include "PLib/Report.h"
#include "ServiceLib/Geometry.h"

namespace velkora::draw {

namespace {} // namespace

int ClipLineAgainstBorder(double p0[3], double p1[3], const double RMin[3], const double RMax[3],
                          int32_t border) {
    int axis = 0;
    double limit = 0, side = 1; // inside: side * (v - limit) >= 0
    switch (border) {
    case kBorderXMin:
        axis = 0, limit = RMin[0], side = 1;
        break;
    case kBorderXMax:
        axis = 0, limit = RMax[0], side = -1;
        break;
    case kBorderYMin:
        axis = 1, limit = RMin[1], side = 1;
        break;
    case kBorderYMax:
        axis = 1, limit = RMax[1], side = -1;
        break;
    default:
        return VK_FAIL(-1, kPDrawActive2DSource, "ClipLineAgainstBorder(): border==Unrecognized.");
    }
    const double d0 = side * (p0[axis] - limit), d1 = side * (p1[axis] - limit);
    if (d0 >= 0 && d1 >= 0) return kClipInside;
    if (!(d0 >= 0) && !(d1 >= 0)) return kClipOutside;
    // One end beyond: it moves to where the segment meets the border.
    const double t = d0 / (d0 - d1);
    double* outside = d0 < 0 ? p0 : p1;
    double cut[3];
    for (int k = 0; k < 3; ++k)
        cut[k] = p0[k] + (p1[k] - p0[k]) * t;
    cut[axis] = limit;
    gm_point_copy(outside, cut);
    return kClipCut;
}

int ClipLineToRect(const double L0[3], const double L1[3], const double RMin[3],
                   const double RMax[3], double out0[3], double out1[3]) {
    if (!L0) VK_WARN(0, kPDrawActive2DSource, "ClipLineToRect(): L0==NULL.");
    if (!L1) VK_WARN(0, kPDrawActive2DSource, "ClipLineToRect(): L1==NULL.");
    if (!RMin) VK_WARN(0, kPDrawActive2DSource, "ClipLineToRect(): RMin==NULL.");
    if (!RMax) VK_WARN(0, kPDrawActive2DSource, "ClipLineToRect(): RMax==NULL.");
    if (!L0 || !L1 || !RMin || !RMax)
        return VK_FAIL(-1, kPDrawActive2DSource,
                       "ClipLineToRect(): NULL parameters in function call.");
    double p0[3], p1[3];
    gm_point_copy(p0, L0);
    gm_point_copy(p1, L1);
    int result = kClipInside;
    for (int32_t border : {kBorderXMin, kBorderXMax, kBorderYMin, kBorderYMax}) {
        const int clipped = ClipLineAgainstBorder(p0, p1, RMin, RMax, border);
        if (clipped == kClipOutside) return kClipOutside;
        if (clipped == kClipCut) result = kClipCut;
    }
    if (out0) gm_point_copy(out0, p0);
    if (out1) gm_point_copy(out1, p1);
    return result;
}

} // namespace velkora::draw
