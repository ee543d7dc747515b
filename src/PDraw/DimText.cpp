#include "PDraw/DimText.h"

#include "PDraw/LineFont.h"
#include "PDraw/ViewPipeline.h"

#include <cmath>

namespace velkora::draw {

namespace {

constexpr double kDirectionEps = 1e-9;

// A direction of the current ECS as the screen shows it.
void onScreen(PDraw& draw, const double v[3], double& x, double& y) {
    double w[3], e[3];
    gm_vector_trans_from_cs(v, draw.TopCS(), w);
    gm_vector_trans_from_cs(w, viewPipeline(draw).view.wcsToVpcs, e);
    x = e[0];
    y = e[1];
}

// Where the middle of a text of width w goes along the line of length L.
double textAlong(int position, double L, double w, double s, double gap) {
    switch (position) {
    case 1:
        return 3 * s + w / 2;
    case 2:
        return L - 3 * s - w / 2;
    case 4:
        return -7 * s - gap - w / 2;
    case 5:
        return L + 7 * s + gap + w / 2;
    default:
        return L / 2;
    }
}

} // namespace

bool dimLineAxes(PDraw& draw, long h, Cgm_coordsystem& ecs, DimLineAxes& a) {
    if (draw.GetCSAtt(h, DRATT_ECS, ecs) != 1 || draw.GetPointAtt(h, DRATT_DIMP1, a.first) != 1 ||
        draw.GetPointAtt(h, DRATT_DIMP2, a.second) != 1)
        return false;
    const double dx = a.second[0] - a.first[0], dy = a.second[1] - a.first[1];
    if (dx < -kDirectionEps || (std::fabs(dx) <= kDirectionEps && dy < 0))
        gm_point_swap(a.first, a.second);
    a.length = gm_distance(a.first, a.second);
    if (gm_unitvector_build(a.t, a.first, a.second) != GM_OK) gm_vector_set(a.t, 1, 0, 0);
    gm_vector_set(a.n, -a.t[1], a.t[0], 0);
    if (gm_vector_normalize(a.n) != GM_OK) gm_vector_set(a.n, 0, 1, 0);
    return true;
}

DimTextBox dimTextBox(PDraw& draw, const char* text, const DimLineAxes& a, int position, double gap,
                      const DimStyleValues& style) {
    DimTextBox box;
    const double h = style.textHeight;
    box.width = lineFontTextWidth(text ? text : "", LineFontMetrics::forSize(h, 0, 0.2 * h));
    box.height = h;
    box.bottom = 0.6 * style.unit;
    const double along = textAlong(position, a.length, box.width, style.unit, gap);
    for (int k = 0; k < 3; ++k)
        box.anchor[k] = a.first[k] + along * a.t[k];
    // Reading left to right (or upwards) on the screen, its top turned up.
    double tx, ty;
    onScreen(draw, a.t, tx, ty);
    const double flip = tx > kDirectionEps || (std::fabs(tx) <= kDirectionEps && ty > 0) ? 1 : -1;
    gm_vector_set(box.x, flip * a.t[0], flip * a.t[1], flip * a.t[2]);
    double xx, xy, nx, ny;
    onScreen(draw, box.x, xx, xy);
    onScreen(draw, a.n, nx, ny);
    const double up = xx * ny - xy * nx >= 0 ? 1 : -1;
    gm_vector_set(box.y, up * a.n[0], up * a.n[1], up * a.n[2]);
    return box;
}

} // namespace velkora::draw
