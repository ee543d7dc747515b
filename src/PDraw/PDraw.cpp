// Construction, destruction and the small per-state settings.
#include "Gdi/GdiObjects.h"
#include "PDraw/DimState.h"
#include "PDraw/GlOutput.h"
#include "PDraw/PDrawData.h"
#include "velkora/Project.h"

using velkora::draw::ObjectRecord;

velkora::draw::DrawView::DrawView() {
    gm_cs_identity(eye.cs);
    gm_cs_identity(wcsToVpcs);
    gm_cs_identity(vpcsToDcs);
    gm_cs_identity(wcsToDcs);
}

PDrawData::PDrawData() = default;
PDrawData::~PDrawData() = default;

velkora::draw::DimState& velkora::draw::dimState(PDraw& draw) {
    PDrawData& d = PDrawAccess::of(draw);
    if (!d.dims) d.dims = std::make_unique<DimState>();
    return *d.dims;
}

ObjectRecord* PDrawData::object(long hobj) {
    const long index = hobj - OBJIDBASE;
    if (index < 0 || index >= static_cast<long>(objects.size())) return nullptr;
    return &objects[static_cast<size_t>(index)];
}

velkora::draw::AttRecord* ObjectRecord::find(long id) {
    for (AttRecord& att : attributes)
        if (att.id == id) return &att;
    return nullptr;
}

PDraw::PDraw(int id, DR_MODE mode, DR_MODE mode2) : d_(std::make_unique<PDrawData>()) {
    d_->stateId = id;
    d_->drawMode = mode;
    d_->drawMode2 = mode2;
    d_->csStack.emplace_back();
    gm_cs_identity(d_->csStack.back().m);
    gm_cs_identity(d_->emptyStackTop);
}

PDraw::~PDraw() {
    DeleteObjSys();
    // Pen 0 and font 0 free what the machinery made. The default machinery's
    // pen is freed without touching the device context, which the host may
    // have closed already (a context keeps its own copy of what is selected
    // into it); a host's own callbacks are asked as usual.
    if (d_->fpSetPen && d_->fpSetPen != Dr_DefSetPen) d_->fpSetPen(*this, 0);
    if (d_->fpSetFont && d_->fpSetFont != Dr_DefSetFont) d_->fpSetFont(*this, 0);
    velkora::gdi::DeleteObject(d_->pen.gdiPen);
    if (d_->hPrj > 0) Proj_ReleaseDb(d_->hPrj);
}

int PDraw::SetDrawMode(DR_MODE mode, DR_MODE mode2) {
    d_->drawMode = mode;
    d_->drawMode2 = mode2;
    return 0;
}

int PDraw::SetHWND(HWND hwnd) {
    d_->hwnd = hwnd;
    return 0;
}

int PDraw::SetHDC(velkora::gdi::HDC hdc) {
    d_->hdc = hdc;
    if (d_->drawMode == DR_MODE_OPENGL) velkora::draw::glSelectState(*this);
    return 0;
}

int PDraw::SetObjID(int id) {
    const int previous = d_->objId;
    d_->objId = id;
    if (d_->drawMode == DR_MODE_OPENGL) velkora::draw::glLoadObjectName(*this, id);
    return previous;
}

void* PDraw::SetCustomPointer(void* p) {
    d_->customPointer = p;
    return p;
}

void* PDraw::GetCustomPointer() {
    return d_->customPointer;
}

velkora::gdi::HDC PDraw::GetHDC() {
    return d_->hdc;
}

HWND PDraw::GetHWND() {
    return d_->hwnd;
}

DR_MODE PDraw::GetDrawMode() {
    return d_->drawMode;
}

bool PDraw::SetDeviceCoordinates(bool on) {
    const bool previous = d_->deviceCoordinates;
    d_->deviceCoordinates = on;
    return previous;
}

DR_PENSTATE& PDraw::Pen() {
    return d_->pen;
}

DR_FONTSTATE& PDraw::Font() {
    return d_->font;
}
