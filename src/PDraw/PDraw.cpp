// The facade: construction, destruction, the small per-state settings and
// the way from a PDraw to each part of its state.
#include "velkora/PDraw.h"

#include "Gdi/GdiObjects.h"
#include "PDraw/GlOutput.h"
#include "PDraw/PDrawData.h"
#include "velkora/Project.h"

namespace velkora::draw {

ObjectStore& objectStore(PDraw& draw) {
    return PDrawAccess::of(draw).objects;
}
const ObjectStore& objectStore(const PDraw& draw) {
    return PDrawAccess::of(draw).objects;
}
ViewPipeline& viewPipeline(PDraw& draw) {
    return PDrawAccess::of(draw).view;
}
const ViewPipeline& viewPipeline(const PDraw& draw) {
    return PDrawAccess::of(draw).view;
}
DeviceOutput& deviceOutput(PDraw& draw) {
    return PDrawAccess::of(draw).output;
}
const DeviceOutput& deviceOutput(const PDraw& draw) {
    return PDrawAccess::of(draw).output;
}
GlState& glState(PDraw& draw) {
    return PDrawAccess::of(draw).gl;
}
const GlState& glState(const PDraw& draw) {
    return PDrawAccess::of(draw).gl;
}
HitTestState& hitTestState(PDraw& draw) {
    return PDrawAccess::of(draw).hit;
}
const HitTestState& hitTestState(const PDraw& draw) {
    return PDrawAccess::of(draw).hit;
}
SelectionState& selectionState(PDraw& draw) {
    return PDrawAccess::of(draw).selection;
}
const SelectionState& selectionState(const PDraw& draw) {
    return PDrawAccess::of(draw).selection;
}
Active2DModel& active2DModel(PDraw& draw) {
    return PDrawAccess::of(draw).active2D;
}
const Active2DModel& active2DModel(const PDraw& draw) {
    return PDrawAccess::of(draw).active2D;
}
VisibilityModel& visibilityModel(PDraw& draw) {
    return PDrawAccess::of(draw).visibility;
}
const VisibilityModel& visibilityModel(const PDraw& draw) {
    return PDrawAccess::of(draw).visibility;
}

DimState& dimState(PDraw& draw) {
    PDrawData& d = PDrawAccess::of(draw);
    if (!d.dims) d.dims = std::make_unique<DimState>();
    return *d.dims;
}

} // namespace velkora::draw

PDraw::PDraw(int id, DR_MODE mode, DR_MODE mode2) : d_(std::make_unique<PDrawData>()) {
    d_->stateId = id;
    d_->drawMode = mode;
    d_->drawMode2 = mode2;
}

PDraw::~PDraw() {
    DeleteObjSys();
    // Pen 0 and font 0 free what the machinery made. The default machinery's
    // pen is freed without touching the device context, which the host may
    // have closed already (a context keeps its own copy of what is selected
    // into it); a host's own callbacks are asked as usual.
    velkora::draw::DeviceOutput& output = d_->output;
    if (output.fpSetPen && output.fpSetPen != Dr_DefSetPen) output.fpSetPen(*this, 0);
    if (output.fpSetFont && output.fpSetFont != Dr_DefSetFont) output.fpSetFont(*this, 0);
    velkora::gdi::DeleteObject(output.pen.gdiPen);
    if (d_->objects.hPrj > 0) Proj_ReleaseDb(d_->objects.hPrj);
}

int PDraw::SetDrawMode(DR_MODE mode, DR_MODE mode2) {
    d_->drawMode = mode;
    d_->drawMode2 = mode2;
    return 0;
}

int PDraw::SetHWND(HWND hwnd) {
    d_->output.hwnd = hwnd;
    return 0;
}

int PDraw::SetHDC(velkora::gdi::HDC hdc) {
    d_->output.hdc = hdc;
    if (d_->drawMode == DR_MODE_OPENGL) velkora::draw::glSelectState(*this);
    return 0;
}

void* PDraw::SetCustomPointer(void* p) {
    d_->customPointer = p;
    return p;
}

void* PDraw::GetCustomPointer() const {
    return d_->customPointer;
}

velkora::gdi::HDC PDraw::GetHDC() const {
    return d_->output.hdc;
}

HWND PDraw::GetHWND() const {
    return d_->output.hwnd;
}

DR_MODE PDraw::GetDrawMode() const {
    return d_->drawMode;
}

bool PDraw::SetDeviceCoordinates(bool on) {
    const bool previous = d_->view.deviceCoordinates;
    d_->view.deviceCoordinates = on;
    return previous;
}
