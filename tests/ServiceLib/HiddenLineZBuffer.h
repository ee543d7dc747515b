#pragma once
// Test judge for hidden-line pictures: the faces of a scene, built here
// from the shapes' definitions, rendered into a depth buffer at a fine
// resolution; an edge sample is visible when no face the buffer shows
// around it lies in front of it.
#include "ServiceLib/Geometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace velkora::test {

using P3 = std::array<double, 3>;

struct JudgeFace {
    std::vector<P3> corners; // eye coordinates, a convex polygon
};

// Faces of a box and of a closed duct in world coordinates, mapped to the
// eye's coordinates.
class JudgeScene {
public:
    explicit JudgeScene(const Cgm_eyeinfo& eye) : eye_(eye) {}

    void box(const P3& centre, const P3& size) {
        P3 c[8];
        for (int i = 0; i < 8; ++i)
            for (int a = 0; a < 3; ++a)
                c[i][a] = centre[a] + ((i >> a & 1) ? 0.5 : -0.5) * size[a];
        const int quads[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4},
                                 {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
        for (const auto& q : quads)
            add({c[q[0]], c[q[1]], c[q[2]], c[q[3]]});
    }

    // Facets as the kernel makes them: GM_CURVE_SEGMENTS of them, starting
    // at the default normal of the axis.
    void duct(const P3& start, const P3& dir, double diameter, double length, int segments) {
        double axis[3] = {dir[0], dir[1], dir[2]}, u[3], v[3];
        gm_vector_normalize(axis);
        gm_vector_default_normal(axis, u);
        gm_vector_crossproduct(axis, u, v);
        const double r = diameter / 2;
        std::vector<P3> near, far;
        for (int k = 0; k < segments; ++k) {
            const double t = 2 * std::numbers::pi * k / segments;
            P3 p;
            for (int a = 0; a < 3; ++a)
                p[a] = start[a] + r * (std::cos(t) * u[a] + std::sin(t) * v[a]);
            near.push_back(p);
            for (int a = 0; a < 3; ++a)
                p[a] += axis[a] * length;
            far.push_back(p);
        }
        for (int k = 0; k < segments; ++k) {
            const int n = (k + 1) % segments;
            add({near[k], near[n], far[n], far[k]});
        }
        add(near);
        add(far);
    }

    void add(const std::vector<P3>& world) {
        JudgeFace face;
        for (const P3& p : world) {
            P3 q;
            gm_point_trans_to_cs(p.data(), eye_.cs, q.data());
            face.corners.push_back(q);
        }
        faces.push_back(face);
    }

    std::vector<JudgeFace> faces;

private:
    Cgm_eyeinfo eye_;
};

class ZBuffer {
public:
    enum class Verdict { Visible, Hidden, Unclear };

    ZBuffer(const std::vector<JudgeFace>& faces, int resolution, double tolerance)
        : faces_(faces), n_(resolution), tolerance_(tolerance) {
        x0_ = y0_ = std::numeric_limits<double>::infinity();
        double x1 = -x0_, y1 = -y0_;
        for (const JudgeFace& f : faces)
            for (const P3& p : f.corners) {
                x0_ = std::min(x0_, p[0]);
                y0_ = std::min(y0_, p[1]);
                x1 = std::max(x1, p[0]);
                y1 = std::max(y1, p[1]);
            }
        pixel_ = std::max(x1 - x0_, y1 - y0_) / (n_ - 4);
        x0_ -= 2 * pixel_;
        y0_ -= 2 * pixel_;
        depth_.assign(static_cast<size_t>(n_ * n_), -std::numeric_limits<double>::infinity());
        id_.assign(static_cast<size_t>(n_ * n_), -1);
        planes_.resize(faces.size());
        for (size_t i = 0; i < faces.size(); ++i)
            render(static_cast<int>(i));
    }

    double pixel() const { return pixel_; }

    // Visible when none of the faces the buffer shows at the sample's pixel
    // and its eight neighbours lies in front of the sample; hidden when all
    // of them do.
    Verdict judge(const P3& s) const {
        const int i = static_cast<int>((s[0] - x0_) / pixel_);
        const int j = static_cast<int>((s[1] - y0_) / pixel_);
        int hidden = 0, visible = 0;
        for (int dj = -1; dj <= 1; ++dj)
            for (int di = -1; di <= 1; ++di) {
                const int id = idAt(i + di, j + dj);
                const bool inFront = id >= 0 && planeDepth(id, s[0], s[1]) > s[2] + tolerance_;
                (inFront ? hidden : visible) += 1;
            }
        return hidden == 9 ? Verdict::Hidden : visible == 9 ? Verdict::Visible : Verdict::Unclear;
    }

private:
    struct Plane {
        double nx = 0, ny = 0, nz = 0, d = 0;
    };

    int idAt(int i, int j) const {
        if (i < 0 || j < 0 || i >= n_ || j >= n_) return -1;
        return id_[static_cast<size_t>(j * n_ + i)];
    }

    double planeDepth(int id, double x, double y) const {
        const Plane& p = planes_[static_cast<size_t>(id)];
        return (p.d - p.nx * x - p.ny * y) / p.nz;
    }

    void render(int id) {
        const JudgeFace& f = faces_[static_cast<size_t>(id)];
        Plane& plane = planes_[static_cast<size_t>(id)];
        const size_t m = f.corners.size();
        for (size_t k = 0; k < m; ++k) {
            const P3& a = f.corners[k];
            const P3& b = f.corners[(k + 1) % m];
            plane.nx += (a[1] - b[1]) * (a[2] + b[2]);
            plane.ny += (a[2] - b[2]) * (a[0] + b[0]);
            plane.nz += (a[0] - b[0]) * (a[1] + b[1]);
        }
        if (std::fabs(plane.nz) < 1e-9 * std::hypot(plane.nx, plane.ny, plane.nz)) return;
        plane.d =
            plane.nx * f.corners[0][0] + plane.ny * f.corners[0][1] + plane.nz * f.corners[0][2];
        const double orientation = plane.nz > 0 ? 1 : -1;
        double bx0 = f.corners[0][0], bx1 = bx0, by0 = f.corners[0][1], by1 = by0;
        for (const P3& p : f.corners) {
            bx0 = std::min(bx0, p[0]);
            bx1 = std::max(bx1, p[0]);
            by0 = std::min(by0, p[1]);
            by1 = std::max(by1, p[1]);
        }
        for (int j = static_cast<int>((by0 - y0_) / pixel_); j <= (by1 - y0_) / pixel_; ++j)
            for (int i = static_cast<int>((bx0 - x0_) / pixel_); i <= (bx1 - x0_) / pixel_; ++i) {
                const double x = x0_ + (i + 0.5) * pixel_, y = y0_ + (j + 0.5) * pixel_;
                bool inside = true;
                for (size_t k = 0; k < m && inside; ++k) {
                    const P3& a = f.corners[k];
                    const P3& b = f.corners[(k + 1) % m];
                    inside =
                        orientation * ((b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0])) >=
                        0;
                }
                if (!inside || i < 0 || j < 0 || i >= n_ || j >= n_) continue;
                const size_t at = static_cast<size_t>(j * n_ + i);
                const double z = planeDepth(id, x, y);
                if (z > depth_[at]) {
                    depth_[at] = z;
                    id_[at] = id;
                }
            }
    }

    const std::vector<JudgeFace>& faces_;
    int n_;
    double tolerance_;
    double x0_ = 0, y0_ = 0, pixel_ = 1;
    std::vector<double> depth_;
    std::vector<int> id_;
    std::vector<Plane> planes_;
};

} // namespace velkora::test
