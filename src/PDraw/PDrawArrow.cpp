// Arrow objects: flat arrows in WCS that spread along whichever of their
// cross axes shows most on the screen.
#include "PDraw/FiniteCoordinates.h"
#include "PDraw/GlOutput.h"
#include "PDraw/Handles.h"
#include "PDraw/ViewPipeline.h"
#include "PLib/Report.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace {

constexpr const char* kPDrawArrowSource = "PDraw/PDrawArrow";
constexpr double kArrowWidth = 0.8; // width / length

// The outline in unit coordinates: x along the arrow, y across.
constexpr double kTipAtEnd[7][3] = {{1, 0, 0},    {0.6, 1, 0},    {0.6, 0.5, 0}, {0, 0.5, 0},
                                    {0, -0.5, 0}, {0.6, -0.5, 0}, {0.6, -1, 0}};
constexpr double kTipAtOrigin[7][3] = {{0, 0, 0},    {0.4, 1, 0},    {0.4, 0.5, 0}, {1, 0.5, 0},
                                       {1, -0.5, 0}, {0.4, -0.5, 0}, {0.4, -1, 0}};

} // namespace

long PDraw::CreateArrowObj(const double pWCS[3], const double vWCS[3], bool back, int pen,
                           double length) {
    if (!pWCS) VK_WARN(0, kPDrawArrowSource, "PDraw::CreateArrowObj(): pWCS==NULL.");
    if (!vWCS) VK_WARN(0, kPDrawArrowSource, "PDraw::CreateArrowObj(): vWCS==NULL.");
    if (!pWCS || !vWCS)
        return VK_FAIL(-1, kPDrawArrowSource, "PDraw::CreateArrowObj(): NULL parameters.");
    double x[3], y[3], z[3];
    gm_vector_copy(x, vWCS);
    if (gm_vector_normalize(x) != GM_OK || gm_vector_default_normal(x, z) != GM_OK)
        return VK_FAIL(-1, kPDrawArrowSource, "PDraw::CreateArrowObj(): vWCS has no length.");
    gm_vector_crossproduct(z, x, y);
    Cgm_coordsystem ecs;
    gm_cs_identity(ecs);
    gm_cs_set_x(ecs, x);
    gm_cs_set_y(ecs, y);
    gm_cs_set_z(ecs, z);
    gm_cs_set_origo(ecs, pWCS);

    const long h = CreateObj();
    if (h < 0) return h;
    const double w = kArrowWidth * length;
    const double dim[2] = {length, w};
    DR_MINMAXPOINTS mm;
    const double low[3] = {0, -w / 2, -w / 2}, high[3] = {length, w / 2, w / 2};
    MinMaxPoint(&mm.ECS, low);
    MinMaxPoint(&mm.ECS, high);
    SetIntAtt(h, DRATT_PRIMTYPE, p3dArrow);
    SetCSAtt(h, DRATT_ECS, ecs);
    SetAtt(h, DRATT_DIM, dim, sizeof dim);
    SetAtt(h, DRATT_MINMAX, &mm, sizeof mm);
    SetIntAtt(h, DRATT_ARROWBACK, back ? 1 : 0);
    SetIntAtt(h, DRATT_ARROWPEN, pen);
    return h;
}

int PDraw::DrawArrow(long hobj) {
    if (!velkora::draw::handleFits("DrawArrow", hobj)) return -1;
    if (hobj < OBJIDBASE)
        return VK_WARN(-1, kPDrawArrowSource, "PDraw::DrawArrow(): hobj<OBJIDBASE.");
    Cgm_coordsystem ecs;
    double dim[2];
    int size = 0;
    const void* dimData = GetAtt(hobj, DRATT_DIM, &size);
    if (GetCSAtt(hobj, DRATT_ECS, ecs) != 1 || !dimData || size != sizeof dim)
        return VK_FAIL(-1, kPDrawArrowSource, "PDraw::DrawArrow(): hobj== %li is no arrow.", hobj);
    std::memcpy(dim, dimData, sizeof dim);
    const bool back = GetIntAtt(hobj, DRATT_ARROWBACK) != 0;

    // The axes as the screen shows them.
    const Cgm_coordsystem& toEye = velkora::draw::viewPipeline(*this).view.wcsToVpcs;
    double axes[3][3], screen[3][3];
    for (int k = 0; k < 3; ++k) {
        for (int r = 0; r < 3; ++r)
            axes[k][r] = ecs[r][k];
        gm_vector_trans_from_cs(axes[k], toEye, screen[k]);
    }
    if (std::fabs(screen[0][0]) < 0.1 && std::fabs(screen[0][1]) < 0.1) return 1;
    if (std::hypot(screen[2][0], screen[2][1]) > std::hypot(screen[1][0], screen[1][1]))
        for (int r = 0; r < 3; ++r)
            std::swap(axes[1][r], axes[2][r]);
    if (gm_vector_set_len(axes[0], dim[0]) != GM_OK ||
        gm_vector_set_len(axes[1], dim[1] / 2) != GM_OK ||
        gm_vector_set_len(axes[2], dim[1] / 2) != GM_OK)
        return VK_FAIL(-1, kPDrawArrowSource,
                       "PDraw::DrawArrow(): hobj== %li has an axis of no length or a size "
                       "that is not finite.",
                       hobj);
    gm_cs_set_x(ecs, axes[0]);
    gm_cs_set_y(ecs, axes[1]);
    gm_cs_set_z(ecs, axes[2]);

    const int previousPen = SetPen(GetIntAtt(hobj, DRATT_ARROWPEN));
    PushCS();
    LoadCS(ecs);
    // The arrow's own system is the current ECS now, checked as every
    // primitive's is (OpenGL draws it directly).
    const int result = !velkora::draw::finiteCoordinates(*this, "DrawArrow", {}) ? -1
                       : GetDrawMode() == DR_MODE_OPENGL
                           ? velkora::draw::glArrow(*this, back)
                           : DrawPolygon(7, back ? kTipAtOrigin : kTipAtEnd);
    PopCS();
    SetPen(previousPen);
    return result;
}
