// Rectangular duct connection frames: the sides of a rectangular collar
// and, with a wall thickness, of its inside.
#include "PDraw/Backend.h"
#include "PDraw/FiniteCoordinates.h"
#include "PDraw/GlOutput.h"
#include "PLib/Report.h"
#include "ServiceLib/Geometry.h"

namespace {

constexpr const char* kPDrawConnframeSource = "PDraw/PDrawConnframe";

} // namespace

int PDraw::DrawConnframe(const double pos[3], const double fwddir[3], const double updir[3],
                         double length, double width, double height, double thickness) {
    if (!pos) VK_WARN(0, kPDrawConnframeSource, "PDraw::DrawConnframe(): pos==NULL.");
    if (!fwddir) VK_WARN(0, kPDrawConnframeSource, "PDraw::DrawConnframe(): fwddir==NULL.");
    if (!updir) VK_WARN(0, kPDrawConnframeSource, "PDraw::DrawConnframe(): updir==NULL.");
    if (!pos || !fwddir || !updir)
        return VK_FAIL(-1, kPDrawConnframeSource,
                       "PDraw::DrawConnframe():  NULL parameters in function call.");
    if (!velkora::draw::finiteCoordinates(*this, "DrawConnframe", {pos, fwddir, updir},
                                          {length, width, height, thickness}))
        return -1;
    if (length < 0 || width < 1 || height < 1) return 0;
    // x forward, z up (made square to x), y = z × x.
    double x[3], y[3], z[3];
    gm_vector_copy(x, fwddir);
    if (gm_vector_normalize(x) != GM_OK || gm_vector_crossproduct_normalized(updir, x, y) != GM_OK)
        return VK_FAIL(-1, kPDrawConnframeSource,
                       "PDraw::DrawConnframe(): fwddir and updir span no plane.");
    gm_vector_crossproduct(x, y, z);
    PushCS();
    TranslateCS(pos);
    AxelsCS(x, y, z);
    const double half[3] = {length / 2, 0, 0};
    TranslateCS(half);
    const double a = length / 2, b = width / 2, c = height / 2;
    int result = 0;
    if (length < 1) {
        const double p1[3] = {0, b, c}, p2[3] = {0, -b, -c};
        result = DrawRectangle(p1, p2);
    } else {
        // The four sides of the box ±a × ±hb × ±hc, outside and, with a
        // wall, inside.
        auto sides = [&](double hb, double hc) {
            const double faces[4][4][3] = {
                {{-a, hb, -hc}, {a, hb, -hc}, {a, hb, hc}, {-a, hb, hc}},
                {{-a, -hb, -hc}, {-a, -hb, hc}, {a, -hb, hc}, {a, -hb, -hc}},
                {{-a, -hb, hc}, {-a, hb, hc}, {a, hb, hc}, {a, -hb, hc}},
                {{-a, -hb, -hc}, {a, -hb, -hc}, {a, hb, -hc}, {-a, hb, -hc}},
            };
            for (const auto& face : faces)
                if (const int drawn = DrawPolygon(4, face); drawn < 0) result = drawn;
        };
        sides(b, c);
        const double bi = b - thickness, ci = c - thickness;
        if (thickness >= 1) sides(bi, ci);
        if (GetDrawMode() == DR_MODE_OPENGL) {
            if (const int end = velkora::draw::glConnframeEnd(*this, a, b, c, bi, ci); end < 0)
                result = end;
        } else if (velkora::draw::Backend* backend = velkora::draw::backendOf(*this);
                   backend && thickness >= 1) {
            // The end ring between the outer and the inner rectangle, kept
            // where line types are: its corner joins are not drawn.
            const double ring[4][4][3] = {
                {{a, -b, c}, {a, b, c}, {a, bi, ci}, {a, -bi, ci}},
                {{a, b, c}, {a, b, -c}, {a, bi, -ci}, {a, bi, ci}},
                {{a, b, -c}, {a, -b, -c}, {a, -bi, -ci}, {a, bi, -ci}},
                {{a, -b, -c}, {a, -b, c}, {a, -bi, ci}, {a, -bi, -ci}},
            };
            const int16_t types[4] = {0, 99, 0, 99};
            for (const auto& quad : ring)
                if (const int drawn = backend->polygonLtype(*this, 4, quad, types); drawn < 0)
                    result = drawn;
        }
    }
    PopCS();
    return result;
}
