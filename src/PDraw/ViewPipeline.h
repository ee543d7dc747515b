#pragma once
// The view pipeline of a drawing state: the view matrices, the stack of
// coordinate systems whose top is the current ECS, the clipping box and the
// device-coordinates switch; and the chain a point takes from the current
// ECS to the device.
#include "ServiceLib/Geometry.h"

#include <vector>

class PDraw;

namespace velkora::draw {

struct CsMatrix {
    Cgm_coordsystem m;
};

// The view: WCS -> VPCS -> DCS. Matrices start as the identity.
struct DrawView {
    DrawView();

    bool fVpGiven = false;
    Cgm_eyeinfo eye{};
    Cgm_point EyeCenter{{0, 0, 0}};
    Cgm_vector EyeDir{{0, 0, -1}};
    Cgm_vector up{{0, 1, 0}};
    bool fDevGiven = false;
    Cgm_point DevMin{{0, 0, 0}};
    Cgm_point DevMax{{100, 100, 0}};
    double XYRatio = 1.0;
    bool fScaleGiven = false;
    double ScaleDW = 1.0;
    bool fPerspective = false;
    double eyeDistance = 10000.0;
    double perspectiveSecond = 1.0;
    Cgm_coordsystem wcsToVpcs;
    Cgm_coordsystem vpcsToDcs;
    Cgm_coordsystem wcsToDcs;
    double nearDepth = -100000.0;
    double farDepth = 100000.0;
};

struct ViewPipeline {
    // One identity system on the stack.
    ViewPipeline();

    DrawView view;
    std::vector<CsMatrix> csStack;
    // What TopCS hands out while the stack is empty.
    Cgm_coordsystem emptyStackTop;
    bool clipping = false;
    Cgm_point ClipMin;
    Cgm_point ClipMax;
    // When set, the device-context back-end takes x and y of the given
    // points as device coordinates.
    bool deviceCoordinates = false;
};

ViewPipeline& viewPipeline(PDraw& draw);
const ViewPipeline& viewPipeline(const PDraw& draw);

// Recomputes VPCS->DCS (when a device rectangle and a scale are set) and
// WCS->DCS (when the view point is set too).
void updateViewMatrices(PDraw& draw);
// After a view change: new matrices, the VPCS and DCS extents of all
// objects invalid.
void viewChanged(PDraw& draw);

// A point of the current ECS (top of the stack) in WCS and in DCS.
void ecsToWcs(PDraw& draw, const double p[3], double out[3]);
void ecsToDcs(PDraw& draw, const double p[3], double out[3]);

} // namespace velkora::draw
