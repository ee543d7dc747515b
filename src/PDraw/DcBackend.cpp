// The device-context back-end: points taken through the view to device
// pixels and drawn with the context's polylines, polygons and texts.
#include "Gdi/DeviceContext.h"
#include "PDraw/Backend.h"
#include "PDraw/Curves.h"
#include "PDraw/DeviceText.h"
#include "PDraw/GlOutput.h"
#include "PDraw/TubeFrame.h"
#include "PDraw/ViewPipeline.h"
#include "PLib/Report.h"
#include "velkora/PMemoryTrack.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace velkora::draw {

namespace {

constexpr const char* kPDrawHDCSource = "PDraw/PDrawHDC";
// Polylines and polygons of up to this many points need no allocation.
constexpr int kFixedPoints = 128;

gdi::POINT devicePoint(PDraw& draw, const double p[3]) {
    if (viewPipeline(draw).deviceCoordinates)
        return {deviceCoordinate(p[0]), deviceCoordinate(p[1])};
    double d[3];
    ecsToDcs(draw, p, d);
    return {deviceCoordinate(d[0]), deviceCoordinate(d[1])};
}

// The device points of a polyline or polygon: in a fixed buffer, or in
// tracked memory for long ones.
class DevicePoints {
public:
    // False when the memory for long lists cannot be had.
    bool map(PDraw& draw, int n, DR_POINTLIST points, bool closed) {
        count_ = n + (closed ? 1 : 0);
        data_ = fixed_.data();
        if (count_ > kFixedPoints) {
            heap_ = MT_AllocZeroed(static_cast<unsigned>(count_) * sizeof(gdi::POINT));
            if (!heap_) return false;
            data_ = reinterpret_cast<gdi::POINT*>(heap_.get());
        }
        for (int i = 0; i < n; ++i)
            data_[i] = devicePoint(draw, points[i]);
        if (closed) data_[n] = data_[0];
        return true;
    }
    const gdi::POINT* data() const { return data_; }
    int count() const { return count_; }

private:
    std::array<gdi::POINT, kFixedPoints> fixed_;
    MT_Bytes heap_;
    gdi::POINT* data_ = nullptr;
    int count_ = 0;
};

int dcPolyline(PDraw& draw, int n, DR_POINTLIST points, bool closed) {
    if (!points) {
        VK_WARN(0, kPDrawHDCSource, "PDraw::dcPolyline(): pointvec==NULL.");
        return VK_FAIL(-1, kPDrawHDCSource,
                       "PDraw::dcPolyline():  NULL parameters in function call.");
    }
    if (n < 1) return 0;
    DevicePoints device;
    if (!device.map(draw, n, points, closed)) return -23172;
    gdi::HDC hdc = draw.GetHDC();
    if (!hdc) return VK_WARN(0, kPDrawHDCSource, "PDraw::dcPolyline this->hdc == NULL");
    hdc->Polyline(device.data(), device.count());
    return 0;
}

// The polylines in one PolyPolyline call.
int dcPolylines(PDraw& draw, std::span<const int> counts, DR_POINTLIST points) {
    gdi::HDC hdc = draw.GetHDC();
    if (!hdc) return VK_WARN(0, kPDrawHDCSource, "PDraw::dcPolylines this->hdc == NULL");
    std::vector<gdi::POINT> device;
    std::vector<uint32_t> sizes;
    for (const int n : counts) {
        for (int i = 0; i < n; ++i)
            device.push_back(devicePoint(draw, *points++));
        sizes.push_back(static_cast<uint32_t>(n));
    }
    if (!sizes.empty())
        hdc->PolyPolyline(device.data(), sizes.data(), static_cast<int>(sizes.size()));
    return 0;
}

int dcPolygon(PDraw& draw, int n, DR_POINTLIST points) {
    if (!points) {
        VK_WARN(0, kPDrawHDCSource, "PDraw::dcPolygon(): pointvec==NULL.");
        return VK_FAIL(-1, kPDrawHDCSource,
                       "PDraw::dcPolygon():  NULL parameters in function call.");
    }
    if (n < 1) return 0;
    DevicePoints device;
    if (!device.map(draw, n, points, false))
        return VK_FAIL(-1, kPDrawHDCSource,
                       "PDraw::dcPolygon(): Failed to allocate memory %i bytes.",
                       static_cast<int>(n * sizeof(gdi::POINT)));
    gdi::HDC hdc = draw.GetHDC();
    if (!hdc) return VK_WARN(0, kPDrawHDCSource, "PDraw::dcPolygon this->hdc == NULL");
    hdc->Polygon(device.data(), device.count());
    return 0;
}

int dcText(PDraw& draw, const double p[3], const char* text) {
    if (!p) VK_WARN(0, kPDrawHDCSource, "PDraw::dcText(): p==NULL.");
    if (!text) VK_WARN(0, kPDrawHDCSource, "PDraw::dcText(): text==NULL.");
    if (!p || !text)
        return VK_FAIL(-1, kPDrawHDCSource, "PDraw::dcText():  NULL parameters in function call.");
    const ViewPipeline& d = viewPipeline(draw);
    double anchor[3];
    double dir[3] = {1, 0, 0};
    if (d.deviceCoordinates) {
        gm_point_copy(anchor, p);
    } else {
        ecsToDcs(draw, p, anchor);
        double x[3];
        gm_cs_get_x(draw.TopCS(), x);
        gm_vector_trans_from_cs(x, d.view.wcsToDcs, dir);
        dir[2] = 0;
        if (gm_vector_normalize(dir) != GM_OK) gm_vector_set(dir, 1, 0, 0);
    }
    gdi::HDC hdc = draw.GetHDC();
    if (!hdc) return VK_WARN(0, kPDrawHDCSource, "PDraw::dcText this->hdc == NULL");
    const double height = draw.Font().textHeight * d.view.ScaleDW * 1.5;
    const DeviceTextResult written = writeDeviceText(
        hdc, deviceCoordinate(anchor[0]), deviceCoordinate(anchor[1]), deviceCoordinate(-height),
        deviceCoordinate(escapementOf(dir[0], dir[1])), draw.Font().faceName, draw.Font().textAlign,
        text, static_cast<int>(std::strlen(text)));
    if (written == DeviceTextResult::NoFont)
        return VK_FAIL(-1, kPDrawHDCSource, "PDraw: Can not create font.");
    if (written == DeviceTextResult::NotWritten)
        return VK_FAIL(-1, kPDrawHDCSource, "PDraw: Can not print text.");
    return 0;
}

// The mapping of ECS vectors into VPCS (the top of the stack, then the eye).
void ecsToVpcsVector(PDraw& draw, const double v[3], double out[3]) {
    double w[3];
    gm_vector_trans_from_cs(v, draw.TopCS(), w);
    gm_vector_trans_from_cs(w, viewPipeline(draw).view.wcsToVpcs, out);
}

// True when the polygon (corners in the ECS, counter-clockwise seen from
// `outside`, a point beyond the face) faces the viewer. Works for every
// affine ECS, mirrored and sheared ones included.
bool facesViewer(PDraw& draw, const double (*corners)[3], int n, const double outward[3]) {
    if (viewPipeline(draw).deviceCoordinates) return outward[2] > 0;
    double e1[3], e2[3], a[3], b[3], normal[3], out[3];
    for (int k = 0; k < 3; ++k) {
        e1[k] = corners[1][k] - corners[0][k];
        e2[k] = corners[n - 1][k] - corners[0][k];
    }
    ecsToVpcsVector(draw, e1, a);
    ecsToVpcsVector(draw, e2, b);
    ecsToVpcsVector(draw, outward, out);
    gm_vector_crossproduct(a, b, normal);
    if (gm_vector_dotproduct(normal, out) < 0) gm_vector_negacopy(normal, normal);
    return normal[2] > 1e-9 * gm_vector_get_len(normal);
}

class DeviceContextBackend : public Backend {
public:
    int polyline(PDraw& draw, int n, DR_POINTLIST points, bool closed) override {
        return dcPolyline(draw, n, points, closed);
    }
    int polylines(PDraw& draw, std::span<const int> counts, DR_POINTLIST points) override {
        return dcPolylines(draw, counts, points);
    }
    int polygon(PDraw& draw, int n, DR_POINTLIST points) override {
        return dcPolygon(draw, n, points);
    }
    int text(PDraw& draw, const double p[3], const char* text) override {
        return dcText(draw, p, text);
    }

    // The faces turned to the viewer, as polygons: in a view along a model
    // axis the one face in front, in an oblique view up to three.
    int cube(PDraw& draw, const double centre[3], const double size[3]) override {
        for (int face = DR_FACE_XPOS; face <= DR_FACE_ZNEG; ++face) {
            const Cgm_vector n = draw.GetFaceVector(face);
            const int axis = (face - 1) / 2;
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            // Corners counter-clockwise seen from outside.
            const double su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
            double corners[4][3];
            for (int k = 0; k < 4; ++k) {
                const int j = n[axis] > 0 ? k : 3 - k;
                corners[k][axis] = centre[axis] + n[axis] * size[axis] / 2;
                corners[k][u] = centre[u] + su[j] * size[u] / 2;
                corners[k][v] = centre[v] + sv[j] * size[v] / 2;
            }
            if (!facesViewer(draw, corners, 4, n)) continue;
            if (const int drawn = dcPolygon(draw, 4, corners); drawn < 0) return drawn;
        }
        return 0;
    }

    int roundedCube(PDraw&, const double*, const double*, double) override { return 1; }

    int tubeArc(PDraw& draw, const double centre[3], const double dir[3], double length,
                double radius2, double radius3, double startDeg, double endDeg, bool half) override;
};

bool inRange(const ArcRange& range, double tDeg) {
    if (range.full) return true;
    double t = std::fmod(tDeg - range.a, 360.0);
    if (t < 0) t += 360;
    return t <= range.b - range.a;
}

int DeviceContextBackend::tubeArc(PDraw& draw, const double centre[3], const double dir[3],
                                  double length, double radius2, double radius3, double startDeg,
                                  double endDeg, bool half) {
    TubeFrame f;
    if (!f.make(centre, dir, length, radius2, radius3))
        return VK_FAIL(-1, kPDrawHDCSource, "PDraw::dcTube(): dir has no length.");

    // The view direction in the ECS, and which end faces the viewer. A
    // system without inverse has none: nothing is drawn.
    double eye[3] = {0, 0, -1};
    const ViewPipeline& d = viewPipeline(draw);
    if (!d.deviceCoordinates && (gm_vector_trans_to_cs(d.view.EyeDir, draw.TopCS(), eye) != GM_OK ||
                                 gm_vector_normalize(eye) != GM_OK))
        return VK_FAIL(-1, kPDrawHDCSource,
                       "PDraw::dcTube(): the current coordinate system has no inverse.");
    const double ex = gm_vector_dotproduct(eye, f.x);
    const int nearEnd = ex < 0 ? 1 : 0;
    const ArcRange range = f.ru > 0.0001 && f.rv > 0.001 ? arcRange(f.ru, f.rv, startDeg, endDeg)
                                                         : ArcRange{true, 0, 0};
    const int n = arcPointCount(range);

    // Pointing at the viewer: the near section only.
    if (std::fabs(ex) > 1 - 1e-9) {
        return dcPolygon(draw, n, f.outline(nearEnd, range, n).get());
    }
    const double eu = gm_vector_dotproduct(eye, f.u) / std::max(f.ru, 1e-12);
    const double ev = gm_vector_dotproduct(eye, f.v) / std::max(f.rv, 1e-12);
    // The generators where the surface turns away from the viewer.
    const double silhouette = std::atan2(-eu, ev) / kDegToRad;
    // Lying in the view plane, a whole tube shows as its outline rectangle.
    if (range.full && std::fabs(ex) < 1e-9) {
        double outline[4][3];
        f.sectionPoint(0, silhouette * kDegToRad, outline[0]);
        f.sectionPoint(1, silhouette * kDegToRad, outline[1]);
        f.sectionPoint(1, (silhouette + 180) * kDegToRad, outline[2]);
        f.sectionPoint(0, (silhouette + 180) * kDegToRad, outline[3]);
        return dcPolygon(draw, 4, outline);
    }
    if (range.full) {
        // The outline of the whole tube as one polygon, so that a filling
        // brush covers what lies behind it: the near end's half that turns
        // away from the viewer (where the normal's part along the eye,
        // eu·cos t + ev·sin t, is positive), then the far end's other half;
        // the generators between them are the silhouettes. The near end
        // goes on top.
        const double mid = (silhouette + 90) * kDegToRad;
        const double a =
            eu * std::cos(mid) + ev * std::sin(mid) > 0 ? silhouette : silhouette + 180;
        const int m = NSPLITCIRCLE / 2 + 1;
        std::unique_ptr<double[][3]> body(new double[2 * m][3]);
        for (int k = 0; k < m; ++k) {
            f.sectionPoint(nearEnd, (a + k * 180.0 / (m - 1)) * kDegToRad, body[k]);
            f.sectionPoint(1 - nearEnd, (a + 180 + k * 180.0 / (m - 1)) * kDegToRad, body[m + k]);
        }
        const int outline = dcPolygon(draw, 2 * m, body.get());
        return std::min(outline, dcPolygon(draw, n, f.outline(nearEnd, range, n).get()));
    }
    // An open or half section: both ends, and the generators at the arc's
    // ends and at the silhouettes within it.
    auto generator = [&](double tDeg) {
        double line[2][3];
        f.sectionPoint(0, tDeg * kDegToRad, line[0]);
        f.sectionPoint(1, tDeg * kDegToRad, line[1]);
        return dcPolyline(draw, 2, line, false);
    };
    int result = 0;
    for (int end : {1 - nearEnd, nearEnd})
        result = std::min(result, dcPolyline(draw, n, f.outline(end, range, n).get(), half));
    for (double t : {silhouette, silhouette + 180, range.a, range.b})
        if (inRange(range, t)) result = std::min(result, generator(t));
    return result;
}

} // namespace

int Backend::ellipse(PDraw& draw, const double centre[3], double radx, double rady, double startDeg,
                     double endDeg, bool filled) {
    int n = 0;
    DR_POINTLIST points = draw.ellipseArcPoints(centre, radx, rady, &n, startDeg, endDeg);
    if (!points) return -1;
    if (filled) return draw.DrawPolygon(n, points);
    return draw.DrawPolyline(n, points, arcRange(radx, rady, startDeg, endDeg).full);
}

int Backend::polylines(PDraw& draw, std::span<const int> counts, DR_POINTLIST points) {
    int result = 0;
    for (const int n : counts) {
        result = std::min(result, polyline(draw, n, points, false));
        points += n;
    }
    return result;
}

int Backend::circle(PDraw& draw, const double centre[3], double r, bool filled) {
    return filled ? draw.DrawFilledEllipse(centre, r, r, 0, 0)
                  : draw.DrawEllipse(centre, r, r, 0, 0);
}

int Backend::arc(PDraw& draw, const double centre[3], double radx, double rady, double startDeg,
                 double endDeg, bool filled) {
    return filled ? draw.DrawFilledEllipse(centre, radx, rady, startDeg, endDeg)
                  : draw.DrawEllipse(centre, radx, rady, startDeg, endDeg);
}

int Backend::tube(PDraw& draw, const double centre[3], const double dir[3], double length,
                  double radius, bool) {
    return tubeArc(draw, centre, dir, length, radius, radius, 0, 0, false);
}

int Backend::polygonLtype(PDraw&, int, DR_POINTLIST, const int16_t*) {
    return 0;
}

Backend& deviceContextBackend() {
    static DeviceContextBackend backend;
    return backend;
}

Backend* backendOf(PDraw& draw) {
    switch (draw.GetDrawMode()) {
    case DR_MODE_HDC:
        return &deviceContextBackend();
    case DR_MODE_ACTIVE2D:
        return &active2DBackend();
    case DR_MODE_OPENGL:
        return &openGlBackend();
    default:
        return nullptr;
    }
}

} // namespace velkora::draw
