#pragma once
// The view matrices of a drawing state and the chain a point takes from
// the current ECS to the device.
class PDraw;

namespace velkora::draw {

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
