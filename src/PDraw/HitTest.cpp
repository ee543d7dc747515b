// Hit testing: whether an object lies at a device point or in a device
// rectangle, on its type, ECS, size and extents; point picks record where
// the pick ray meets the object.
#include "PDraw/HitTest.h"
#include "PDraw/Handles.h"
#include "PDraw/HitTestGeometry.h"
#include "PDraw/HitTestState.h"
#include "PDraw/ObjectFrames.h"
#include "PDraw/ReportSources.h"
#include "PDraw/ViewPipeline.h"
#include "PLib/Report.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

namespace gdi = velkora::gdi;
using velkora::draw::HitSubject;
using velkora::draw::HitTestState;
using velkora::draw::IntersectionPoint;

// An object under test: what the test needs of it, and the test's state.
struct Subject {
    PDraw& draw;
    HitTestState& hit;
    const HitSubject& of;

    double dimAt(int i) const {
        double v = 0;
        std::memcpy(&v, of.dim + i * sizeof(double), sizeof v);
        return v;
    }
    bool pointPick() const {
        return hit.mode == DR_HIT_POINT || hit.mode == DR_HIT_POINT_INTERSECTIONS;
    }
    double pickX() const { return hit.rect.left; }
    double pickY() const { return hit.rect.top; }
};

// Records a point of the object given in its ECS (and, for face points, in
// the face's system) in the first free slot; reported and dropped when all
// slots are taken.
void record(Subject& s, int kind, const double fcs[3], const double ecs[3]) {
    IntersectionPoint* slot = nullptr;
    for (IntersectionPoint& p : s.hit.intersections)
        if (p.kind == 0) {
            slot = &p;
            break;
        }
    if (!slot) {
        VK_REPORT(velkora::Severity::Error, kPDrawObjAtPosSource,
                  kind == DR_INTERSECTION_ECS
                      ? "PDraw::objatposCreateIntersectionPointECS is == NULL"
                      : "PDraw::objatposCreateIntersectionPointFCS is == NULL");
        return;
    }
    const velkora::draw::DrawView& view = velkora::draw::viewPipeline(s.draw).view;
    slot->kind = kind;
    gm_point_copy(slot->fcs, fcs);
    gm_point_copy(slot->ecs, ecs);
    gm_point_trans_from_cs(ecs, s.of.world, slot->wcs);
    gm_point_trans_from_cs(slot->wcs, view.wcsToVpcs, slot->vpcs);
    gm_point_trans_from_cs(slot->vpcs, view.vpcsToDcs, slot->dcs);
}

// (a, b) with p = o + a·u + b·v in the xy plane; false when u and v are
// parallel there.
bool planeCoordinates(const double p[3], const double o[3], const double u[3], const double v[3],
                      double& a, double& b) {
    const double det = u[0] * v[1] - u[1] * v[0];
    if (std::fabs(det) < 1e-12) return false;
    const double px = p[0] - o[0], py = p[1] - o[1];
    a = (px * v[1] - py * v[0]) / det;
    b = (u[0] * py - u[1] * px) / det;
    return true;
}

// A polygon of points in the object's xy plane (z = 0).
bool planePolygon(Subject& s, const std::vector<Cgm_point>& ecsPoints) {
    const int n = static_cast<int>(ecsPoints.size());
    if (n < 3) return false;
    std::vector<Cgm_point> device(ecsPoints.size());
    for (size_t i = 0; i < ecsPoints.size(); ++i)
        gm_point_trans_from_cs(ecsPoints[i], s.of.toDcs, device[i]);
    const auto* points = reinterpret_cast<const double(*)[3]>(device.data());
    if (!s.pointPick()) return velkora::draw::rectMeetsPolygon(s.hit.rect, n, points);
    const double pick[3] = {s.pickX(), s.pickY(), 0};
    if (!gm_poly_point_inside_xy(pick, n, points)) return false;
    double o[3], ex[3], ey[3], a = 0, b = 0;
    gm_cs_get_origo(s.of.toDcs, o);
    gm_cs_get_x(s.of.toDcs, ex);
    gm_cs_get_y(s.of.toDcs, ey);
    if (s.hit.collect && planeCoordinates(pick, o, ex, ey, a, b)) {
        // A face point on face 5 of a box of no size: the plane itself.
        const double point[3] = {a, b, 0};
        record(s, DR_FACE_ZPOS, point, point);
    }
    return true;
}

// The six faces of the box of size `size` centred on the ECS origin.
bool boxFaces(Subject& s, const double size[3]) {
    double o[3], axis[3][3];
    gm_cs_get_origo(s.of.toDcs, o);
    gm_cs_get_x(s.of.toDcs, axis[0]);
    gm_cs_get_y(s.of.toDcs, axis[1]);
    gm_cs_get_z(s.of.toDcs, axis[2]);
    const double pick[3] = {s.pickX(), s.pickY(), 0};
    bool met = false;
    for (int face = DR_FACE_XPOS; face <= DR_FACE_ZNEG; ++face) {
        const int normal = (face - 1) / 2, u = normal == 0 ? 1 : 0, v = normal == 2 ? 1 : 2;
        const double sign = face % 2 ? 1 : -1;
        double centre[3], du[3], dv[3];
        for (int k = 0; k < 3; ++k) {
            centre[k] = o[k] + sign * size[normal] / 2 * axis[normal][k];
            du[k] = size[u] / 2 * axis[u][k];
            dv[k] = size[v] / 2 * axis[v][k];
        }
        double corners[4][3];
        const double su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 3; ++k)
                corners[c][k] = centre[k] + su[c] * du[k] + sv[c] * dv[k];
        if (!s.pointPick()) {
            if (velkora::draw::rectMeetsPolygon(s.hit.rect, 4, corners)) return true;
            continue;
        }
        if (!gm_poly_point_inside_xy(pick, 4, corners)) continue;
        // Without points to record, the first face met answers.
        if (!s.hit.collect) return true;
        met = true;
        double a = 0, b = 0;
        if (!planeCoordinates(pick, centre, axis[u], axis[v], a, b)) continue;
        Cgm_coordsystem faceCS;
        s.draw.GetFaceCS(face, size, 0, faceCS, nullptr);
        const double fcs[3] = {a, b, 0};
        double ecs[3];
        gm_point_trans_from_cs(fcs, faceCS, ecs);
        record(s, face, fcs, ecs);
    }
    return met;
}

// A tube of length L and radius R along the ECS x axis, centred on the
// origin. Window tests use its outline: the hull of its two end circles as
// the device shows them (drawn outside the true circles, so that nothing of
// the tube is missed). Point picks meet the side and the end discs with
// the pick ray.
bool tube(Subject& s) {
    if (s.of.dimBytes < static_cast<int>(2 * sizeof(double))) {
        VK_REPORT(velkora::Severity::Error, kPDrawObjAtPosSource,
                  "PDraw::objatposInsideTube ndim=%d < 2*sizeof(double)", s.of.dimBytes);
        return false;
    }
    const double L = s.dimAt(0), R = std::fabs(s.dimAt(1));
    if (!s.pointPick()) {
        constexpr int kSteps = 32;
        const double r = R / std::cos(std::numbers::pi / kSteps);
        std::vector<Cgm_point> rim;
        for (double x : {-L / 2, L / 2})
            for (int k = 0; k < kSteps; ++k) {
                const double t = 2 * std::numbers::pi * k / kSteps;
                const double p[3] = {x, r * std::cos(t), r * std::sin(t)};
                Cgm_point q;
                gm_point_trans_from_cs(p, s.of.toDcs, q);
                q[2] = 0;
                rim.push_back(q);
            }
        // A tube of no radius shows as a segment, one of no size as a point.
        const std::vector<Cgm_point> outline = velkora::draw::convexHullXY(rim);
        return velkora::draw::rectMeetsPolygon(
            s.hit.rect, static_cast<int>(outline.size()),
            reinterpret_cast<const double(*)[3]>(outline.data()));
    }
    if (!s.of.invertible)
        return VK_WARN(false, kPDrawObjAtPosSource,
                       "PDraw::IsObjAtPos(): hobj== %i lies in a system without inverse: no "
                       "pick ray meets it.",
                       static_cast<int>(s.hit.object));
    const double pick[3] = {s.pickX(), s.pickY(), 0}, towards[3] = {0, 0, 1};
    double q[3], d[3];
    gm_point_trans_from_cs(pick, s.of.fromDcs, q);
    gm_vector_trans_from_cs(towards, s.of.fromDcs, d);
    const auto at = [&](double t, double out[3]) {
        for (int k = 0; k < 3; ++k)
            out[k] = q[k] + t * d[k];
    };
    bool met = false;
    const double A = d[1] * d[1] + d[2] * d[2], B = 2 * (q[1] * d[1] + q[2] * d[2]);
    const double C = q[1] * q[1] + q[2] * q[2] - R * R, disc = B * B - 4 * A * C;
    if (std::fabs(A) > 1e-6 && disc >= 0)
        for (double sign : {-1.0, 1.0}) {
            double p[3];
            at((-B + sign * std::sqrt(disc)) / (2 * A), p);
            if (std::fabs(p[0]) > L / 2) continue;
            met = true;
            const double none[3] = {0, 0, 0};
            record(s, DR_INTERSECTION_ECS, none, p);
        }
    if (std::fabs(d[0]) > 1e-6)
        for (const int face : {DR_FACE_XNEG, DR_FACE_XPOS}) {
            const double x = face == DR_FACE_XPOS ? L / 2 : -L / 2;
            double p[3];
            at((x - q[0]) / d[0], p);
            if (p[1] * p[1] + p[2] * p[2] > R * R) continue;
            met = true;
            const double fcs[3] = {p[1], p[2], 0};
            record(s, face, fcs, p);
        }
    return met;
}

// The 2D points of the size attribute: pairs of doubles.
std::vector<Cgm_point> planePoints(const Subject& s, int count) {
    std::vector<Cgm_point> points(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        points[static_cast<size_t>(i)] = {{s.dimAt(2 * i), s.dimAt(2 * i + 1), 0}};
    return points;
}

bool partiallyInside(Subject& s) {
    switch (s.of.type) {
    case p3dCube: {
        if (s.of.dimBytes < static_cast<int>(3 * sizeof(double))) return false;
        const double size[3] = {s.dimAt(0), s.dimAt(1), s.dimAt(2)};
        return boxFaces(s, size);
    }
    case p3dTube:
        return tube(s);
    case p3dRectangle: {
        if (s.of.dimBytes != static_cast<int>(2 * sizeof(double))) {
            VK_REPORT(velkora::Severity::Error, kPDrawObjAtPosSource,
                      "PDraw::objatposInsideRectangle ndim=%d != 2 * sizeof(double)",
                      s.of.dimBytes);
            return false;
        }
        // The four corners of the w x h rectangle centred on the origin.
        const double w = s.dimAt(0) / 2, h = s.dimAt(1) / 2;
        return planePolygon(s, {{{-w, -h, 0}}, {{w, -h, 0}}, {{w, h, 0}}, {{-w, h, 0}}});
    }
    case p3dTriangle:
        if (s.of.dimBytes != static_cast<int>(6 * sizeof(double))) {
            VK_REPORT(velkora::Severity::Error, kPDrawObjAtPosSource,
                      "PDraw::objatposInsideTriangle ndim=%d != 6 * sizeof(double)", s.of.dimBytes);
            return false;
        }
        return planePolygon(s, planePoints(s, 3));
    case p3dPolygon:
        return planePolygon(s, planePoints(s, s.of.dimBytes / 16));
    case 0:
    case p3dRoundedCube:
    case p3dArrow:
    case p3dDimension:
    case p3dRectDuctConn:
    case p3dRoundDuctConn:
        return false;
    default:
        VK_WARN(0, kPDrawObjAtPosSource, "PDraw::objatposPartiallyInside(): prim==Unknown p3d___.");
        return false;
    }
}

bool allInside(const double min[2], const double max[2], const gdi::RECT& r) {
    return min[0] >= r.left && max[0] <= r.right && min[1] >= r.top && max[1] <= r.bottom;
}

void freeIntersections(HitTestState& hit) {
    for (IntersectionPoint& p : hit.intersections)
        p.kind = 0;
}

// The extents record of an object (false when it has none).
bool extentsOf(PDraw& draw, long hobj, DR_MINMAXPOINTS& mm) {
    int size = 0;
    const void* data = draw.GetAtt(hobj, DRATT_MINMAX, &size);
    if (!data || size != static_cast<int>(sizeof mm)) return false;
    std::memcpy(&mm, data, sizeof mm);
    return true;
}

} // namespace

HitSubject velkora::draw::hitSubjectOf(PDraw& draw, long hobj) {
    HitSubject o;
    o.dim = static_cast<const char*>(draw.GetAtt(hobj, DRATT_DIM, &o.dimBytes));
    if (!o.dim || !objectWorldCS(draw, hobj, o.world)) return o;
    o.placed = true;
    gm_cs_multiply(viewPipeline(draw).view.wcsToDcs, o.world, o.toDcs);
    o.invertible = gm_cs_inverse(o.toDcs, o.fromDcs) == GM_OK;
    o.type = draw.GetIntAtt(hobj, DRATT_PRIMTYPE);
    return o;
}

bool velkora::draw::isAtPos(PDraw& draw, long hobj, const double min[2], const double max[2],
                            const gdi::RECT& r, int mode, const HitSubject* known) {
    HitTestState& hit = hitTestState(draw);
    freeIntersections(hit);
    hit.mode = mode;
    hit.object = hobj;
    hit.collect = mode == DR_HIT_POINT_INTERSECTIONS;
    hit.rect = hitRectangle(r, mode);
    const gdi::RECT& rect = hit.rect;
    if (min[0] > rect.right || rect.left > max[0] || min[1] > rect.bottom || rect.top > max[1])
        return false;
    if (mode == DR_HIT_WINDOW) return allInside(min, max, rect);
    if (mode == DR_HIT_WINDOW_OR_CROSSING && allInside(min, max, rect)) return true;
    HitSubject gathered;
    Subject s{draw, hit, known ? *known : (gathered = hitSubjectOf(draw, hobj))};
    return s.of.placed && partiallyInside(s);
}

bool PDraw::IsObjAtPos(long hobj, const gdi::RECT& r, int mode) {
    freeIntersections(velkora::draw::hitTestState(*this));
    if (!velkora::draw::handleFits("IsObjAtPos", hobj)) return false;
    if (hobj < OBJIDBASE) {
        VK_WARN(0, kPDrawObjAtPosSource, "PDraw::IsObjAtPos(): hobj== %i <OBJIDBASE.",
                static_cast<int>(hobj));
        return false;
    }
    if (mode < DR_HIT_WINDOW_OR_CROSSING || mode > DR_HIT_POINT_INTERSECTIONS) {
        VK_REPORT(velkora::Severity::Error, kPDrawObjAtPosSource,
                  "PDraw::IsObjAtPos Unknown mode=%d", mode);
        return false;
    }
    DR_MINMAXPOINTS mm;
    if (!extentsOf(*this, hobj, mm) || !mm.ECS.fIsValid) return false;
    if (!mm.WCS.fIsValid || !mm.VPCS.fIsValid || !mm.DCS.fIsValid) {
        MinMaxUpdateAllObjects(true, nullptr, true, nullptr, true, nullptr);
        extentsOf(*this, hobj, mm);
        if (!mm.DCS.fIsValid) {
            VK_REPORT(velkora::Severity::Error, kPDrawObjAtPosSource,
                      "PDraw::IsObjAtPos(): hobj== %i has no device extents (the view is not set).",
                      static_cast<int>(hobj));
            return false;
        }
    }
    return velkora::draw::isAtPos(*this, hobj, mm.DCS.min, mm.DCS.max, r, mode);
}

bool PDraw::GetIntersection(int i, int* kind, double pFCS[3], double pECS[3], double pWCS[3],
                            double pVPCS[3], double pDCS[3]) const {
    if (i < 0 || i >= DR_MAX_INTERSECTIONS) {
        VK_REPORT(velkora::Severity::Error, kPDrawObjAtPosSource,
                  "PDraw::GetIntersection(): i== %i (>=%i OR <0).", i, DR_MAX_INTERSECTIONS);
        return false;
    }
    const IntersectionPoint& p = velkora::draw::hitTestState(*this).intersections[i];
    if (p.kind == 0) return false;
    if (kind) *kind = p.kind;
    if (pFCS) gm_point_copy(pFCS, p.fcs);
    if (pECS) gm_point_copy(pECS, p.ecs);
    if (pWCS) gm_point_copy(pWCS, p.wcs);
    if (pVPCS) gm_point_copy(pVPCS, p.vpcs);
    if (pDCS) gm_point_copy(pDCS, p.dcs);
    return true;
}
