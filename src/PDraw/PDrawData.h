#pragma once
// The state behind a PDraw: settings, the coordinate-system stack, the
// object table with its data area, the private project database and the
// view. The engine's modules reach it through PDrawAccess.
#include "PDraw/DataArea.h"
#include "PDraw/GlState.h"
#include "PDraw/HitTestState.h"
#include "ServiceLib/Geometry.h"
#include "ServiceLib/HiddenLine.h"
#include "velkora/PDraw.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace velkora::draw {

// One attribute of a local object: its value lives in the data area.
struct AttRecord {
    int32_t id = 0;
    int32_t capacity = 0;
    int32_t size = 0;
    char* data = nullptr;
};

// One local object, kept in creation order; its handle is OBJIDBASE + index.
struct ObjectRecord {
    std::vector<AttRecord> attributes;
    int32_t handle = 0;
    bool inUse = false;

    AttRecord* find(long id);
};

struct CsMatrix {
    Cgm_coordsystem m;
};

// An insertion-point marker: its position in WCS and, recomputed on use,
// in DCS.
struct Inspoint {
    int id = 0;
    Cgm_point wcs;
    Cgm_point dcs;
    velkora::gdi::HPEN pen = 0;
    velkora::gdi::HBRUSH brush = 0;
};

// Full ellipses and arcs are broken into at most this many points.
constexpr int NSPLITCIRCLE = 20;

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

struct DimState;

// The visibility check's boxes and, made on first use for one eye, their
// shadow.
struct VisibilityModel {
    Cgm_model model;
    Cgm_shadow shadow;
    bool shadowMade = false;
    Cgm_eyeinfo shadowEye{};
};

} // namespace velkora::draw

struct PDrawData {
    PDrawData();
    ~PDrawData();

    void* customPointer = nullptr;
    std::vector<velkora::draw::CsMatrix> csStack;
    std::vector<velkora::draw::ObjectRecord> objects;
    velkora::draw::DataArea data;
    int hPrj = 0;
    int stateId = 0;
    DR_MODE drawMode{};
    DR_MODE drawMode2{};
    velkora::gdi::HDC hdc = nullptr;
    HWND hwnd = nullptr;
    int objId = 0;

    velkora::draw::DrawView view;
    // Counts changes to the objects, their attributes and their extents (a
    // view change resets extents), so that what is derived from them knows
    // when it is out of date.
    uint64_t revision = 0;
    bool clipping = false;
    Cgm_point ClipMin;
    Cgm_point ClipMax;
    // When set, the device-context back-end takes x and y of the given
    // points as device coordinates.
    bool deviceCoordinates = false;
    // What TopCS hands out while the stack is empty.
    Cgm_coordsystem emptyStackTop;

    DR_PENSTATE pen;
    DR_FONTSTATE font;
    DR_FP_SETPEN fpSetPen = nullptr;
    DR_FP_CREATEPEN fpCreatePen = nullptr;
    DR_FP_CREATEBRUSH fpCreateBrush = nullptr;
    DR_FP_SETFONT fpSetFont = nullptr;
    DR_FP_CREATEFONT fpCreateFont = nullptr;
    std::vector<velkora::draw::Inspoint> inspoints;
    double curvePoints[velkora::draw::NSPLITCIRCLE][3] = {};
    velkora::draw::GlState gl;
    velkora::draw::HitTestState hit;
    velkora::draw::SelectionState selection;

    // The hidden-line model of DR_MODE_ACTIVE2D, in WCS.
    Cgm_model active2D;
    int active2DHiddenPen = 0; // 0: hidden edges removed
    velkora::draw::VisibilityModel visibility;
    // Automatic dimensioning: settings, the working dimensions and the
    // level sets, made on first use.
    std::unique_ptr<velkora::draw::DimState> dims;

    // The object behind a local handle, or null when outside the table.
    velkora::draw::ObjectRecord* object(long hobj);
};

struct PDrawAccess {
    static PDrawData& of(PDraw& draw) { return *draw.d_; }
};
