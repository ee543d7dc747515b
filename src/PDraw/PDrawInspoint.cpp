// Insertion-point markers: small squares at points of the drawing that the
// host lets the user pick.
#include "Gdi/DeviceContext.h"
#include "PDraw/DeviceOutput.h"
#include "PDraw/ViewPipeline.h"
#include "PLib/Report.h"
#include "velkora/WindowModel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kPDrawInspointSource = "PDraw/PDrawInspoint";

using velkora::draw::DeviceOutput;
using velkora::draw::deviceOutput;
using velkora::draw::Inspoint;

// Where the marker lies on the device in the current view.
Cgm_point dcsOf(const PDraw& draw, const Inspoint& point) {
    Cgm_point dcs;
    gm_point_trans_from_cs(point.wcs, velkora::draw::viewPipeline(draw).view.wcsToDcs, dcs);
    return dcs;
}

// Marker corners stay within 32 bits: positions beyond a billion pixels
// and sizes beyond half a billion are held there.
int32_t truncated(double v) {
    return std::isfinite(v) ? static_cast<int32_t>(std::clamp(v, -1e9, 1e9)) : 0;
}

} // namespace

int PDraw::InspointReset() {
    deviceOutput(*this).inspoints.clear();
    return 0;
}

int PDraw::InspointInsert(int id, const double pWCS[3], velkora::gdi::HPEN pen,
                          velkora::gdi::HBRUSH brush) {
    if (!pWCS) {
        VK_WARN(0, kPDrawInspointSource, "PDraw::InspointInsert(): pWCS==NULL.");
        return VK_FAIL(-1, kPDrawInspointSource, "PDraw::InspointInsert(): NULL parameters.");
    }
    if (!std::all_of(pWCS, pWCS + 3, [](double v) { return std::isfinite(v); }))
        return VK_FAIL(-1, kPDrawInspointSource,
                       "PDraw::InspointInsert(): the point is not finite.");
    std::vector<Inspoint>& inspoints = deviceOutput(*this).inspoints;
    Inspoint& point = inspoints.emplace_back();
    point.id = id;
    gm_point_copy(point.wcs, pWCS);
    point.pen = pen;
    point.brush = brush;
    return static_cast<int>(inspoints.size());
}

int PDraw::InspointDraw(HWND hwnd, int size) {
    // The state's own window; the one given when the state has none.
    DeviceOutput& out = deviceOutput(*this);
    HWND window = out.hwnd ? out.hwnd : hwnd;
    velkora::gdi::HDC dc = velkora::win::GetDC(window);
    if (!dc) return VK_FAIL(-1, kPDrawInspointSource, "PDraw::InspointDraw(): GetDC() failed.");
    // The host's device context comes back afterwards, and so do the
    // window context's pen and brush.
    velkora::gdi::HDC hostDc = out.hdc;
    out.hdc = dc;
    const velkora::gdi::HGDIOBJ oldPen = dc->GetCurrentObject(velkora::gdi::OBJ_PEN);
    const velkora::gdi::HGDIOBJ oldBrush = dc->GetCurrentObject(velkora::gdi::OBJ_BRUSH);
    const int s = std::clamp(size / 2, 0, 1 << 29);
    for (const Inspoint& point : out.inspoints) {
        if (point.pen) dc->SelectObject(point.pen);
        if (point.brush) dc->SelectObject(point.brush);
        const Cgm_point dcs = dcsOf(*this, point);
        const int32_t x = truncated(dcs[0]), y = truncated(dcs[1]);
        dc->Rectangle(x - s, y - s, x + s, y + s);
    }
    if (oldPen) dc->SelectObject(oldPen);
    if (oldBrush) dc->SelectObject(oldBrush);
    velkora::win::ReleaseDC(window, dc);
    out.hdc = hostDc;
    return 0;
}

int PDraw::InspointCheck(const double pDCS[3], int size) const {
    if (!pDCS) {
        VK_WARN(0, kPDrawInspointSource, "PDraw::InspointCheck(): pDCS==NULL.");
        return VK_FAIL(-1, kPDrawInspointSource, "PDraw::InspointCheck(): NULL parameters.");
    }
    const double s = size / 2;
    const Inspoint* best = nullptr;
    double bestDepth = 0;
    for (const Inspoint& point : deviceOutput(*this).inspoints) {
        const Cgm_point dcs = dcsOf(*this, point);
        if (std::fabs(pDCS[0] - dcs[0]) <= s && std::fabs(pDCS[1] - dcs[1]) <= s &&
            (!best || dcs[2] > bestDepth)) {
            best = &point;
            bestDepth = dcs[2];
        }
    }
    return best ? best->id : 0;
}
