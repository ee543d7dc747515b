#pragma once
// The state behind a PDraw: its few own settings and one part for each
// component of the engine. Only the facade (PDraw.cpp) sees the whole; the
// other modules reach the part they work on through its own header
// (objectStore, viewPipeline, deviceOutput, glState, hitTestState,
// selectionState, active2DModel, visibilityModel, dimState).
#include "PDraw/Active2DModel.h"
#include "PDraw/DeviceOutput.h"
#include "PDraw/DimState.h"
#include "PDraw/GlState.h"
#include "PDraw/HitTestState.h"
#include "PDraw/ObjectStore.h"
#include "PDraw/ViewPipeline.h"
#include "PDraw/VisibilityModel.h"
#include "velkora/PDraw.h"

#include <memory>

struct PDrawData {
    int stateId = 0;
    void* customPointer = nullptr;
    DR_MODE drawMode{};
    DR_MODE drawMode2{};

    velkora::draw::ObjectStore objects;
    velkora::draw::ViewPipeline view;
    velkora::draw::DeviceOutput output;
    velkora::draw::GlState gl;
    velkora::draw::HitTestState hit;
    velkora::draw::SelectionState selection;
    velkora::draw::Active2DModel active2D;
    velkora::draw::VisibilityModel visibility;
    // Automatic dimensioning: settings, the working dimensions and the
    // level sets, made on first use.
    std::unique_ptr<velkora::draw::DimState> dims;
};

struct PDrawAccess {
    static PDrawData& of(PDraw& draw) { return *draw.d_; }
    static const PDrawData& of(const PDraw& draw) { return *draw.d_; }
};
