// Visibility of points and lines behind the box-shaped objects of the
// drawing, for the current eye.
#include "PDraw/ObjectStore.h"
#include "PDraw/ViewPipeline.h"
#include "PDraw/VisibilityModel.h"
#include "PLib/Report.h"
#include "velkora/PDraw.h"

#include <cmath>
#include <cstring>

using velkora::draw::VisibilityModel;
using velkora::draw::visibilityModel;

namespace {

constexpr const char* kPDrawVisibleSource = "PDraw/PDrawVisible";
constexpr int kCheckFailed = -1;

bool isBoxType(int type) {
    return type == p3dCube || type == p3dRoundedCube || type == p3dRectDuctConn || type == 1012;
}

// The local object standing for a host part, or 0.
long objectOfPart(PDraw& draw, int hPart) {
    // Part 0 never maps to an object. Otherwise the search is linear and returns the first in-use
    // object whose DRATT_HPART matches.
    if (hPart == 0) return 0;
    for (const velkora::draw::ObjectRecord& record : velkora::draw::objectStore(draw).objects)
        if (record.inUse && draw.GetIntAtt(record.handle, DRATT_HPART) == hPart)
            return record.handle;
    return 0;
}

// Adds a box-shaped object as a solid box in WCS: its ECS, after its
// parent's when it has one, and its DRATT_DIM sizes. A box of no volume
// hides nothing and is left out.
void addObjectToModel(PDraw& draw, Cgm_model& model, long hobj) {
    // Handles below OBJIDBASE are rejected with a warning.
    if (hobj < OBJIDBASE) {
        VK_WARN(0, kPDrawVisibleSource, "AddObjectToModel(): hObj<OBJIDBASE");
        return;
    }
    // Objects that are not box-shaped are skipped without a warning.
    if (!isBoxType(draw.GetIntAtt(hobj, DRATT_PRIMTYPE))) return;
    Cgm_coordsystem cs;
    double size[3];
    // Both the ECS and the DIM attribute must read back as 1, or the object is left out.
    if (draw.GetCSAtt(hobj, DRATT_ECS, cs) != 1 || draw.GetPointAtt(hobj, DRATT_DIM, size) != 1) {
        VK_WARN(0, kPDrawVisibleSource, "AddObjectToModel(): NULL parameters.");
        return;
    }
    // Only the direct parent's ECS is applied on top of the object's own.
    if (const long parent = draw.GetIntAtt(hobj, DRATT_PARENT); parent != 0) {
        Cgm_coordsystem parentCS;
        // If the parent's ECS cannot be read, the object is left out rather than placed in its own
        // ECS alone.
        if (draw.GetCSAtt(parent, DRATT_ECS, parentCS) != 1) return;
        gm_cs_multiply(parentCS, cs, cs);
    }
    double origin[3], axes[3][3];
    gm_cs_get_origo(cs, origin);
    gm_cs_get_x(cs, axes[0]);
    gm_cs_get_y(cs, axes[1]);
    gm_cs_get_z(cs, axes[2]);
    double len[3];
    // Sizes are scaled by the axis lengths so that a scaled ECS gives the box its WCS extents. For
    // example, size 10 on an x axis of length 2 gives 20. Negative sizes count by their magnitude.
    for (int k = 0; k < 3; ++k)
        len[k] = std::fabs(size[k]) * gm_vector_get_len(axes[k]);
    Cgm_node node;
    // A box that gm_box rejects is left out without a warning.
    if (gm_box(&node, origin, axes[0], axes[2], len[0], len[1], len[2]) != GM_OK) return;
    if (gm_model_append_node(&model, &node) != GM_OK)
        VK_WARN(0, kPDrawVisibleSource, "AddObjectToModel(): hobj== %li is not finite; left out.",
                hobj);
}

// The comparison of one line with the boxes: 2 when hidden whole.
int checkWithStaticModel(const PDraw& draw, const double p1[3], const double p2[3]) {
    const VisibilityModel& v = visibilityModel(draw);
    const Cgm_eyeinfo& eye = velkora::draw::viewPipeline(draw).view.eye;
    Cgm_model line;
    Cgm_node node;
    if (gm_line(&node, p1, p2) != GM_OK || gm_model_append_node(&line, &node) != GM_OK)
        return VK_FAIL(kCheckFailed, kPDrawVisibleSource,
                       "PDraw:CheckWithStaticModel() : the line is not finite.");
    const Cgm_hideoptions options{GM_LTYPE_HIDDEN, GM_HIDE_NOT_SELF, 1.0, 10.0};
    Cgm_edgepic picture;
    if (gm_edgepic_hide_init(&line, &eye, &options, &picture) != GM_OK)
        return VK_FAIL(kCheckFailed, kPDrawVisibleSource,
                       "PDraw:CheckWithStaticModel() : gm_edgepic_hide_init() failed");
    // The shadow of the boxes serves every check for the same eye.
    if (!v.shadowMade || std::memcmp(&v.shadowEye, &eye, sizeof v.shadowEye) != 0) {
        // The shadow is rebuilt when none exists or when the eye differs bytewise from the one it
        // was made for. Writing these members through a const reference requires them to be
        // mutable.
        if (gm_model_create_shadow(&v.model, &eye, GM_SHADOW_SOLIDS_ONLY, &v.shadow) != GM_OK ||
            gm_edgepic_hide_init_shadow(&v.shadow) != GM_OK)
            return VK_FAIL(kCheckFailed, kPDrawVisibleSource,
                           "PDraw:CheckWithStaticModel() : gm_model_create_shadow() failed");
        v.shadowMade = true;
        v.shadowEye = eye;
    }
    // The result of gm_edgepic_hide_cmp is returned as it is.
    return gm_edgepic_hide_cmp(&picture, &v.shadow);
}

} // namespace

// Starts from an empty model, then adds every in-use object that passes filter. The parents of the
// objects found for hPartA and hPartB are skipped. A null filter accepts every object.
int PDraw::InitVisibilityCheck(int hPartA, int hPartB, int (*filter)(long hobj)) {
    ReleaseVisibilityCheck();
    long excluded[2] = {0, 0};
    for (int i = 0; i < 2; ++i)
        if (const long h = objectOfPart(*this, i == 0 ? hPartA : hPartB))
            excluded[i] = GetIntAtt(h, DRATT_PARENT);
    VisibilityModel& visibility = visibilityModel(*this);
    for (const velkora::draw::ObjectRecord& record : velkora::draw::objectStore(*this).objects) {
        const long h = record.handle;
        if (!record.inUse || (filter && !filter(h)) || h == excluded[0] || h == excluded[1])
            continue;
        addObjectToModel(*this, visibility.model, h);
    }
    return 0;
}

int PDraw::ReleaseVisibilityCheck() {
    VisibilityModel& visibility = visibilityModel(*this);
    gm_model_reset(&visibility.model);
    visibility.shadow = Cgm_shadow{};
    // Clearing shadowMade makes the next check rebuild the shadow from the new model, even when
    // the eye is unchanged.
    visibility.shadowMade = false;
    return 0;
}

int PDraw::GetWCSPointVisibility(const double p[3]) const {
    if (!p) {
        VK_WARN(0, kPDrawVisibleSource, "PDraw::GetWCSPointVisibility(): snappoint_wcs==NULL.");
        return VK_FAIL(kCheckFailed, kPDrawVisibleSource,
                       "PDraw::GetWCSPointVisibility(): NULL parameters.");
    }
    // A point is checked as a short line going away from the viewer (the
    // eye direction is a unit vector).
    double tolerances[3], q[3];
    gm_tolerances_get(tolerances);
    gm_point_move_unitv(q, p, velkora::draw::viewPipeline(*this).view.eye.eyeDir,
                        2 * tolerances[0]);
    return checkWithStaticModel(*this, p, q);
}

int PDraw::GetWCSLineVisibility(const double p1[3], const double p2[3]) const {
    if (!p1)
        VK_WARN(0, kPDrawVisibleSource, "PDraw::GetWCSLineVisibility(): snappoint_wcs1==NULL.");
    if (!p2)
        VK_WARN(0, kPDrawVisibleSource, "PDraw::GetWCSLineVisibility(): snappoint_wcs2==NULL.");
    if (!p1 || !p2)
        return VK_FAIL(kCheckFailed, kPDrawVisibleSource,
                       "PDraw::GetWCSLineVisibility(): NULL parameters.");
    // Results match the point check: kCheckFailed on error, otherwise gm_edgepic_hide_cmp's value.
    return checkWithStaticModel(*this, p1, p2);
}
