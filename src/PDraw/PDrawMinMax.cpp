// Extents: the boxes of the objects at the ECS, WCS, VPCS and DCS levels.
#include "PDraw/Handles.h"
#include "PDraw/MinMaxBox.h"
#include "PDraw/ObjectFrames.h"
#include "PDraw/ObjectStore.h"
#include "PDraw/ViewPipeline.h"
#include "PLib/Report.h"

#include <cmath>
#include <cstring>

using velkora::draw::addToBox;
using velkora::draw::AttRecord;
using velkora::draw::finiteBox;
using velkora::draw::mappedCorners;
using velkora::draw::ObjectRecord;
using velkora::draw::ObjectStore;
using velkora::draw::objectStore;
using velkora::draw::viewPipeline;

namespace {

// Source tag passed to every report in this file.
constexpr const char* kPDrawMinMaxSource = "PDraw/PDrawMinMax";
// Attribute number read from a dimension style in MinMaxSetECSDimLine_v2, where it is multiplied
// by 10 to give the margin.
constexpr long kDimStyleMarginAtt = 1422;

void addBox(DR_MINMAXPOINT* total, const DR_MINMAXPOINT& box) {
    // Null totals and invalid boxes are skipped, so a total stays invalid until a valid box is
    // added to it.
    if (!total || !box.fIsValid) return;
    addToBox(*total, box.min);
    addToBox(*total, box.max);
}

// The extents record of an object in use, where it is stored (unaligned).
AttRecord* extentsOf(ObjectRecord& record) {
    // Free records, and extents whose stored size is not that of DR_MINMAXPOINTS, give null. load
    // and store therefore never copy past the stored bytes.
    if (!record.inUse) return nullptr;
    AttRecord* att = record.find(DRATT_MINMAX);
    return att && att->size == static_cast<int>(sizeof(DR_MINMAXPOINTS)) ? att : nullptr;
}

DR_MINMAXPOINTS load(const AttRecord& att) {
    DR_MINMAXPOINTS mm;
    std::memcpy(&mm, att.data, sizeof mm);
    return mm;
}

void store(AttRecord& att, const DR_MINMAXPOINTS& mm) {
    std::memcpy(att.data, &mm, sizeof mm);
}

// Refuses a handle beyond 32 bits or below OBJIDBASE with the report of
// `function`.
bool localHandle(long hobj, const char* function) {
    if (!velkora::draw::handleFits(function, hobj)) return false;
    // handleFits runs first. Handles above DR_LOCAL_OBJID_MAX pass here.
    if (hobj >= OBJIDBASE) return true;
    VK_WARN(0, kPDrawMinMaxSource, "PDraw::%s(): hobj<OBJIDBASE.", function);
    return false;
}

} // namespace

namespace velkora::draw {

// Uses the object's own ECS, pre-multiplied by its parent's ECS only when the parent is a live
// local object with an ECS. Only that one parent level is applied. If the object has no ECS, it
// returns false and cs is untouched.
bool objectWorldCS(PDraw& draw, long hobj, Cgm_coordsystem cs) {
    Cgm_coordsystem own;
    if (draw.GetCSAtt(hobj, DRATT_ECS, own) != 1) return false;
    const long parent = draw.GetIntAtt(hobj, DRATT_PARENT);
    Cgm_coordsystem parentCS;
    if (parent >= OBJIDBASE && parent <= DR_LOCAL_OBJID_MAX && objectStore(draw).object(parent) &&
        draw.GetCSAtt(parent, DRATT_ECS, parentCS) == 1)
        gm_cs_multiply(parentCS, own, own);
    gm_cs_copy(cs, own);
    return true;
}

} // namespace velkora::draw

int PDraw::MinMaxReset(DR_MINMAXPOINT* mmp) const {
    if (!mmp) return VK_FAIL(-1, kPDrawMinMaxSource, "MinMaxReset mmp == NULL");
    *mmp = DR_MINMAXPOINT{};
    return 0;
}

int PDraw::MinMaxPoint(DR_MINMAXPOINT* mmp, const double p[3]) const {
    if (!mmp || !p)
        return VK_FAIL(-1, kPDrawMinMaxSource, "PDraw::MinMaxPoint mmp == %p || p == %p",
                       static_cast<void*>(mmp), static_cast<const void*>(p));
    // A non-finite point is left out with a warning and -1, and the box is unchanged.
    if (!std::isfinite(p[0]) || !std::isfinite(p[1]) || !std::isfinite(p[2]))
        return VK_WARN(-1, kPDrawMinMaxSource,
                       "PDraw::MinMaxPoint(): the point is not finite; left out.");
    addToBox(*mmp, p);
    return 0;
}

int PDraw::MinMaxSetECSCube(long hobj, const double dim[3]) {
    const bool handleOk = localHandle(hobj, "MinMaxSetECSCube");
    if (!dim) VK_WARN(0, kPDrawMinMaxSource, "PDraw::MinMaxSetECSCube(): dim==NULL.");
    if (!handleOk || !dim)
        return VK_FAIL(-1, kPDrawMinMaxSource,
                       "PDraw::MinMaxSetECSCube(): NULL or wrong parameters.");
    // A fresh record is used, so only the ECS level is set, and the object's earlier extents are
    // replaced completely. dim {4, 2, 6} gives x -2..2, y -1..1 and z -3..3.
    DR_MINMAXPOINTS mm;
    const double low[3] = {-dim[0] / 2, -dim[1] / 2, -dim[2] / 2};
    const double high[3] = {dim[0] / 2, dim[1] / 2, dim[2] / 2};
    addToBox(mm.ECS, low);
    addToBox(mm.ECS, high);
    return SetAtt(hobj, DRATT_MINMAX, &mm, sizeof mm);
}

int PDraw::MinMaxSetECSTube(long hobj, double length, double radius) {
    if (!localHandle(hobj, "MinMaxSetECSTube")) return -1;
    DR_MINMAXPOINTS mm;
    // The tube lies along x: a length of 10 and a radius of 1 give x -5..5 and y, z -1..1.
    const double low[3] = {-length / 2, -radius, -radius};
    const double high[3] = {length / 2, radius, radius};
    addToBox(mm.ECS, low);
    addToBox(mm.ECS, high);
    return SetAtt(hobj, DRATT_MINMAX, &mm, sizeof mm);
}

int PDraw::MinMaxSetECSPolygon(long hobj) {
    if (!localHandle(hobj, "MinMaxSetECSPolygon"))
        return VK_FAIL(-1, kPDrawMinMaxSource,
                       "PDraw::MinMaxSetECSPolygon(): NULL or wrong parameters.");
    // The points are pairs of doubles in the object's plane (z = 0); a
    // polygon without points keeps an invalid box.
    int size = 0;
    const char* points = static_cast<const char*>(GetAtt(hobj, DRATT_DIM, &size));
    DR_MINMAXPOINTS mm;
    // Each point takes 16 bytes, and trailing bytes that cannot form a full point are ignored: a
    // size of 40 reads two points.
    for (int i = 0; points && i + 16 <= size; i += 16) {
        double p[3] = {0, 0, 0};
        std::memcpy(p, points + i, 2 * sizeof(double));
        addToBox(mm.ECS, p);
    }
    return SetAtt(hobj, DRATT_MINMAX, &mm, sizeof mm);
}

int PDraw::MinMaxSetECSDimLine_v2(long hobj) {
    double p1[3], p2[3];
    if (!localHandle(hobj, "MinMaxSetECSDimLine_v2") || GetPointAtt(hobj, DRATT_DIMP1, p1) != 1 ||
        GetPointAtt(hobj, DRATT_DIMP2, p2) != 1)
        return VK_FAIL(-1, kPDrawMinMaxSource,
                       "PDraw::MinMaxSetECSDimLine_v2(): NULL or wrong parameters.");
    const long style = GetIntAtt(hobj, DRATT_DIMSTYLE);
    // Only a project-level style adds a margin, on every axis. A stored value of 0.5 grows the box
    // by 5 on each side.
    const double margin =
        style > DR_LOCAL_OBJID_MAX ? 10 * GetDoubleAtt(style, kDimStyleMarginAtt) : 0;
    DR_MINMAXPOINTS mm;
    addToBox(mm.ECS, p1);
    addToBox(mm.ECS, p2);
    for (int k = 0; k < 3; ++k) {
        mm.ECS.min[k] -= margin;
        mm.ECS.max[k] += margin;
    }
    return SetAtt(hobj, DRATT_MINMAX, &mm, sizeof mm);
}

int PDraw::MinMaxECStoWCS(DR_MINMAXPOINTS* mmps, const double cs[4][4]) const {
    if (!mmps) return VK_FAIL(-19001, kPDrawMinMaxSource, "PDraw::MinMaxECStoWCS mmp == NULL");
    if (!mmps->ECS.fIsValid)
        return VK_FAIL(-19002, kPDrawMinMaxSource, "PDraw::MinMaxECStoWCS ! mmp->ECS.fIsValid");
    if (!cs) return VK_FAIL(-19003, kPDrawMinMaxSource, "PDraw::MinMaxECStoWCS pos == NULL");
    // All corners are mapped, so a rotated system still gives a box that covers the object. VPCS
    // and DCS are cleared because they were derived from the old WCS.
    mmps->WCS = mappedCorners(
        mmps->ECS, [&](const double p[3], double q[3]) { gm_point_trans_from_cs(p, cs, q); });
    mmps->VPCS = mmps->DCS = DR_MINMAXPOINT{};
    return 0;
}

int PDraw::MinMaxWCStoVPCS(DR_MINMAXPOINTS* mmps) const {
    if (!mmps) return VK_FAIL(-19101, kPDrawMinMaxSource, "PDraw::MinMaxECStoWCS mmps == NULL");
    if (!mmps->WCS.fIsValid)
        return VK_FAIL(-19102, kPDrawMinMaxSource, "PDraw::MinMaxECStoWCS ! mmps->WCS.fIsValid");
    const velkora::draw::DrawView& view = viewPipeline(*this).view;
    if (!view.fVpGiven)
        return VK_FAIL(-19103, kPDrawMinMaxSource, "PDraw::MinMaxECStoWCS ! this->View.fVpGiven");
    mmps->VPCS = mappedCorners(mmps->WCS, [&](const double p[3], double q[3]) {
        gm_point_trans_from_cs(p, view.wcsToVpcs, q);
    });
    mmps->DCS = DR_MINMAXPOINT{};
    return 0;
}

int PDraw::MinMaxVPCStoDCS(DR_MINMAXPOINTS* mmps) const {
    if (!mmps) return VK_FAIL(-19201, kPDrawMinMaxSource, "PDraw::MinMaxECStoWCS mmps == NULL");
    if (!mmps->VPCS.fIsValid)
        return VK_FAIL(-19202, kPDrawMinMaxSource, "PDraw::MinMaxECStoWCS ! mmps->VPCS.fIsValid");
    const velkora::draw::DrawView& view = viewPipeline(*this).view;
    if (!view.fDevGiven)
        return VK_FAIL(-19203, kPDrawMinMaxSource, "PDraw::MinMaxECStoWCS ! this->View.fDevGiven");
    // VPCS -> DCS only scales, shifts and flips y: two corners suffice.
    DR_MINMAXPOINT box;
    // Both mapped corners go through addToBox, so a y flip that swaps them still leaves min below
    // max.
    double q[3];
    gm_point_trans_from_cs(mmps->VPCS.min, view.vpcsToDcs, q);
    addToBox(box, q);
    gm_point_trans_from_cs(mmps->VPCS.max, view.vpcsToDcs, q);
    addToBox(box, q);
    mmps->DCS = box;
    return 0;
}

int PDraw::MinMaxUpdateAllObjects(bool wcs, DR_MINMAXPOINT* totWCS, bool vpcs,
                                  DR_MINMAXPOINT* totVPCS, bool dcs, DR_MINMAXPOINT* totDCS) {
    // Totals are reset first, so they cover only this pass.
    for (DR_MINMAXPOINT* total : {totWCS, totVPCS, totDCS})
        if (total) *total = DR_MINMAXPOINT{};
    // Levels whose matrices are not set yet are left invalid.
    const velkora::draw::DrawView& view = viewPipeline(*this).view;
    const bool canVpcs = vpcs && view.fVpGiven;
    const bool canDcs = dcs && view.fDevGiven;
    bool any = false;
    ObjectStore& table = objectStore(*this);
    // The revision is raised on every call, before any record is read.
    ++table.revision;
    for (ObjectRecord& record : table.objects) {
        AttRecord* att = extentsOf(record);
        // A record in use but without valid extents still counts for the return value, which is 1
        // only when no record is in use.
        if (!record.inUse) continue;
        any = true;
        if (!att) continue;
        DR_MINMAXPOINTS mm = load(*att);
        // An invalid ECS skips the store, so that object's stored levels stay as they were and add
        // nothing to the totals.
        if (!mm.ECS.fIsValid) continue;
        // When wcs is false, the stored WCS box is used unchanged for the later levels.
        if (wcs) {
            Cgm_coordsystem world;
            if (velkora::draw::objectWorldCS(*this, record.handle, world))
                MinMaxECStoWCS(&mm, world);
            else
                mm.WCS = mm.VPCS = mm.DCS = DR_MINMAXPOINT{};
        }
        // Each level is computed only from a valid level before it, so an invalid WCS also leaves
        // DCS unset.
        const bool toVpcs = canVpcs && mm.WCS.fIsValid;
        if (toVpcs) MinMaxWCStoVPCS(&mm);
        const bool toDcs = canDcs && mm.VPCS.fIsValid;
        if (toDcs) MinMaxVPCStoDCS(&mm);
        // An object whose box holds a number that is not finite (its size
        // or its system) has no place in any total: it is left out.
        if (!finiteBox(mm.ECS) || !finiteBox(mm.WCS) || !finiteBox(mm.VPCS) || !finiteBox(mm.DCS)) {
            VK_WARN(0, kPDrawMinMaxSource,
                    "PDraw::MinMaxUpdateAllObjects(): hobj== %i has extents that are not "
                    "finite; left out.",
                    record.handle);
            // ECS stays as stored, while the derived levels are cleared and so stay out of every
            // total.
            mm.WCS = mm.VPCS = mm.DCS = DR_MINMAXPOINT{};
        }
        if (wcs) addBox(totWCS, mm.WCS);
        if (toVpcs) addBox(totVPCS, mm.VPCS);
        if (toDcs) addBox(totDCS, mm.DCS);
        store(*att, mm);
    }
    return any ? 0 : 1;
}

// Clearing a level also clears the levels derived from it. wcs clears WCS, VPCS and DCS; vpcs
// clears VPCS and DCS; dcs clears only DCS. ECS is never touched, and the result is 1 when no
// record is in use.
int PDraw::MinMaxResetAllObjects(bool wcs, bool vpcs, bool dcs) {
    bool any = false;
    ObjectStore& table = objectStore(*this);
    ++table.revision;
    for (ObjectRecord& record : table.objects) {
        any = any || record.inUse;
        AttRecord* att = extentsOf(record);
        if (!att) continue;
        DR_MINMAXPOINTS mm = load(*att);
        if (wcs) mm.WCS = DR_MINMAXPOINT{};
        if (wcs || vpcs) mm.VPCS = DR_MINMAXPOINT{};
        if (wcs || vpcs || dcs) mm.DCS = DR_MINMAXPOINT{};
        store(*att, mm);
    }
    return any ? 0 : 1;
}
