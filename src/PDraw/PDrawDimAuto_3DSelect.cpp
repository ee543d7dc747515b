// The 3D selection of automatic dimensioning: where a request's snap points
// lie in WCS, which of them the current view shows, and the projection of
// the chosen points into the dimension-line plane.
#include "PDraw/DimAuto.h"
#include "PDraw/DimRecord.h"
#include "PDraw/ObjectFrames.h"
#include "PDraw/ObjectStore.h"
#include "PDraw/ViewPipeline.h"
#include "PLib/Report.h"
#include "ServiceLib/HiddenLine.h"

#include <algorithm>
#include <array>
#include <vector>

namespace velkora::draw {

namespace {

constexpr const char* kPDrawDimAuto3DSelectSource = "PDraw/PDrawDimAuto_3DSelect";

// Sign bits (x = 1, y = 2, z = 4) of the corners 1 to 8.
constexpr int kCornerBits[8] = {0, 1, 3, 2, 4, 5, 7, 6};

int cornerOfBits(int bits) {
    for (int i = 0; i < 8; ++i)
        if (kCornerBits[i] == bits) return i + 1;
    return 1;
}

bool isCorner(int type) {
    return type >= DRSNAPPOINT_CORNER1 && type <= DRSNAPPOINT_CORNER8;
}

// The frame and box a snap point refers to: the object standing for the
// part (its world system, its DRATT_DIM sizes about its origin), or for
// part 0 the box of the drawing's extents in WCS.
struct SnapFrame {
    Cgm_coordsystem cs;
    double size[3] = {0, 0, 0};
};

bool snapFrame(PDraw& draw, int hPart, SnapFrame& frame) {
    if (hPart == 0) {
        DR_MINMAXPOINT box;
        if (!drawingExtentsWCS(draw, box)) return false;
        gm_cs_identity(frame.cs);
        double centre[3];
        for (int k = 0; k < 3; ++k) {
            centre[k] = (box.min[k] + box.max[k]) / 2;
            frame.size[k] = box.max[k] - box.min[k];
        }
        gm_cs_set_origo(frame.cs, centre);
        return true;
    }
    for (const ObjectRecord& record : objectStore(draw).objects) {
        if (!record.inUse || draw.GetIntAtt(record.handle, DRATT_HPART) != hPart) continue;
        if (!objectWorldCS(draw, record.handle, frame.cs)) return false;
        if (draw.GetPointAtt(record.handle, DRATT_DIM, frame.size) != 1)
            for (double& s : frame.size)
                s = 0;
        return true;
    }
    return VK_FAIL(false, kPDrawDimAuto3DSelectSource, "PDraw: %s : number = %i",
                   "CalculateWCSPositionOfSnapPoint", hPart);
}

// The face of the box a face snap type names, or 0.
int faceOfSnapType(int type) {
    switch (type) {
    case DRSNAPPOINT_FACE_ZNEG:
        return DR_FACE_ZNEG;
    case DRSNAPPOINT_FACE_YNEG:
        return DR_FACE_YNEG;
    case DRSNAPPOINT_FACE_XPOS:
        return DR_FACE_XPOS;
    case DRSNAPPOINT_FACE_XNEG:
        return DR_FACE_XNEG;
    case DRSNAPPOINT_FACE_YPOS:
        return DR_FACE_YPOS;
    case DRSNAPPOINT_FACE_ZPOS:
        return DR_FACE_ZPOS;
    default:
        return 0;
    }
}

} // namespace

bool snapPointWCS(PDraw& draw, int type, int hPart, const double* explicitPoint, double out[3]) {
    if (type == DRSNAPPOINT_POINT && hPart == 0) {
        if (!explicitPoint) return false;
        gm_point_copy(out, explicitPoint);
        return true;
    }
    const bool known = isCorner(type) || type == DRSNAPPOINT_CENTRE || type == DRSNAPPOINT_POINT ||
                       faceOfSnapType(type) != 0;
    if (!known)
        return VK_FAIL(false, kPDrawDimAuto3DSelectSource, "PDraw: %s : typeid = %i",
                       "CalculateWCSPositionOfSnapPoint()", type);
    SnapFrame frame;
    if (!snapFrame(draw, hPart, frame)) return false;
    double local[3] = {0, 0, 0};
    if (isCorner(type)) {
        const int bits = kCornerBits[type - 1];
        for (int k = 0; k < 3; ++k)
            local[k] = (bits >> k & 1 ? 0.5 : -0.5) * frame.size[k];
    } else if (type == DRSNAPPOINT_POINT) {
        if (!explicitPoint) return false;
        gm_point_copy(local, explicitPoint);
    } else if (const int face = faceOfSnapType(type)) {
        Cgm_coordsystem faceCS;
        draw.GetFaceCS(face, frame.size, 0, faceCS, nullptr);
        if (explicitPoint) {
            gm_point_trans_from_cs(explicitPoint, faceCS, local);
        } else {
            VK_WARN(0, kPDrawDimAuto3DSelectSource, "PDraw: %s : attid = %i",
                    "Dr_3DAutoSelectDimensions", dimatt::Point1);
            gm_cs_get_origo(faceCS, local);
        }
    }
    gm_point_trans_from_cs(local, frame.cs, out);
    return true;
}

DR_FACE dimensionPlaneFace(PDraw& draw, const CDimensionsSettings& settings) {
    if (settings.face >= DR_FACE_XPOS && settings.face <= DR_FACE_ZNEG)
        return static_cast<DR_FACE>(settings.face);
    const DR_FACE toViewer = draw.OppositeFace(draw.GetFace(viewPipeline(draw).view.EyeDir));
    return toViewer == DR_FACE_NONE ? DR_FACE_YNEG : toViewer;
}

void projectToPlane(DR_FACE face, const double p[3], double out[3]) {
    const double x = p[0], y = p[1], z = p[2];
    double u = x, v = z;
    switch (face) {
    case DR_FACE_XPOS:
        u = y, v = z;
        break;
    case DR_FACE_XNEG:
        u = -y, v = z;
        break;
    case DR_FACE_YPOS:
        u = -x, v = z;
        break;
    case DR_FACE_ZPOS:
        u = x, v = y;
        break;
    case DR_FACE_ZNEG:
        u = x, v = -y;
        break;
    default:
        break;
    }
    gm_point_set(out, u, v, 0);
}

} // namespace velkora::draw

using namespace velkora::draw;

namespace {

// Whether the view shows a point of a dimension towards `other`. The point
// is taken a little way towards the other end: an end that lies on the
// outline of a nearer face (a spigot where it meets the casing in front of
// it) shows, one behind a face does not.
bool shows(PDraw& draw, const double p[3], const double other[3]) {
    double tolerances[3], towards[3], q[3];
    gm_tolerances_get(tolerances);
    const double length = gm_distance(p, other);
    if (gm_unitvector_build(towards, p, other) != GM_OK) return draw.GetWCSPointVisibility(p) != 2;
    gm_point_move_unitv(q, p, towards,
                        std::min(length / 2, std::max(1e-4 * length, 100 * tolerances[0])));
    return draw.GetWCSPointVisibility(q) != 2;
}

// The two WCS points of a request as the current view shows them: the
// points as named, or, for two corners of one box, the same edge moved to
// another side of the box (the axes along which the corners agree flipped):
// of the edges whose points are visible, the one nearest the viewer. False
// when no candidate is visible.
bool chooseVisiblePoints(PDraw& draw, long h, double p1[3], double p2[3]) {
    const int t1 = draw.GetIntAtt(h, dimatt::SnapType1), t2 = draw.GetIntAtt(h, dimatt::SnapType2);
    const int part1 = draw.GetIntAtt(h, dimatt::Part1), part2 = draw.GetIntAtt(h, dimatt::Part2);
    double e1[3], e2[3];
    const bool has1 = getProjectPoint(draw, h, dimatt::Point1, e1);
    const bool has2 = getProjectPoint(draw, h, dimatt::Point2, e2);
    std::vector<std::array<int, 2>> types{{t1, t2}};
    if (isCorner(t1) && isCorner(t2) && part1 == part2) {
        const int b1 = kCornerBits[t1 - 1], b2 = kCornerBits[t2 - 1];
        const int free = 7 & ~(b1 ^ b2);
        for (int flip = 1; flip < 8; ++flip)
            if ((flip & ~free) == 0)
                types.push_back({cornerOfBits(b1 ^ flip), cornerOfBits(b2 ^ flip)});
    }
    struct Candidate {
        Cgm_point a, b;
        double nearness = 0;
    };
    std::vector<Candidate> candidates;
    const double* eye = viewPipeline(draw).view.EyeDir;
    for (const auto& [c1, c2] : types) {
        Candidate c;
        if (!snapPointWCS(draw, c1, part1, has1 ? e1 : nullptr, c.a) ||
            !snapPointWCS(draw, c2, part2, has2 ? e2 : nullptr, c.b))
            return false;
        c.nearness = -(gm_vector_dotproduct(c.a, eye) + gm_vector_dotproduct(c.b, eye));
        candidates.push_back(c);
    }
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [](const Candidate& x, const Candidate& y) { return x.nearness > y.nearness + 1e-6; });
    draw.InitVisibilityCheck(part1, part2, nullptr);
    bool found = false;
    for (const Candidate& c : candidates)
        if (shows(draw, c.a, c.b) && shows(draw, c.b, c.a)) {
            gm_point_copy(p1, c.a);
            gm_point_copy(p2, c.b);
            found = true;
            break;
        }
    draw.ReleaseVisibilityCheck();
    return found;
}

} // namespace

int PDraw::Dim3DAutoSelectDimensions(CDimensionsSettings* settings) {
    const CDimensionsSettings& s = settings ? *settings : *GetDefaultSettings();
    const DR_FACE plane = dimensionPlaneFace(*this, s);
    Pvector<long, 32> list;
    const int n = DimGetDimensionsWithProceedFlag(&list);
    for (int i = 0; i < n; ++i) {
        const long h = list[i];
        // A request made for one face shows only in the views of that face.
        const int face = GetIntAtt(h, dimatt::Face);
        double p1[3], p2[3];
        if ((face == DR_FACE_NONE || face == plane) && chooseVisiblePoints(*this, h, p1, p2)) {
            setProjectPoint(*this, h, dimatt::Wcs1, p1);
            setProjectPoint(*this, h, dimatt::Wcs2, p2);
            continue;
        }
        DeleteAtt(h, dimatt::Proceed);
        DeleteAtt(h, dimatt::Wcs1);
        DeleteAtt(h, dimatt::Wcs2);
    }
    return n < 0 ? n : 0;
}

int PDraw::DimProjectDimensionsTo2D(CDimensionsSettings* settings) {
    const CDimensionsSettings& s = settings ? *settings : *GetDefaultSettings();
    const DR_FACE plane = dimensionPlaneFace(*this, s);
    Pvector<long, 32> list;
    const int n = DimGetDimensionsWithProceedFlag(&list);
    for (int i = 0; i < n; ++i) {
        double p[2][3], q[3];
        const int atts[2] = {dimatt::Wcs1, dimatt::Wcs2};
        const char* names[2] = {"Dr_ProjectDimensionTo2D(): P3DPOINT1_POINT",
                                "Dr_ProjectDimensionTo2D(): P3DPOINT2_POINT"};
        for (int k = 0; k < 2; ++k) {
            const int planeAtt = k == 0 ? dimatt::Plane1 : dimatt::Plane2;
            if (!getProjectPoint(*this, list[i], atts[k], p[k])) {
                VK_REPORT(velkora::Severity::Error, kPDrawDimAuto3DSelectSource,
                          "PDraw: %s : attid = %i", names[k], atts[k]);
                DeleteAtt(list[i], planeAtt);
                continue;
            }
            projectToPlane(plane, p[k], q);
            setProjectPoint(*this, list[i], planeAtt, q);
        }
    }
    return n < 0 ? n : 0;
}
