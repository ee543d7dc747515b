// Insertion-point markers: small squares at points of the drawing that the
// host lets the user pick.
#include "Gdi/DeviceContext.h"
#include "Gdi/Window.h"
#include "PDraw/PDrawData.h"
#include "PLib/Report.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kPDrawInspointSource = "PDraw/PDrawInspoint";

void updateDcs(PDrawData& d, velkora::draw::Inspoint& point) {
    gm_point_trans_from_cs(point.wcs, d.view.wcsToDcs, point.dcs);
}

// Marker corners stay within 32 bits: positions beyond a billion pixels
// and sizes beyond half a billion are held there.
int32_t truncated(double v) {
    return std::isfinite(v) ? static_cast<int32_t>(std::clamp(v, -1e9, 1e9)) : 0;
}

} // namespace

int PDraw::InspointReset() {
    d_->inspoints.clear();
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
    velkora::draw::Inspoint& point = d_->inspoints.emplace_back();
    point.id = id;
    gm_point_copy(point.wcs, pWCS);
    point.pen = pen;
    point.brush = brush;
    updateDcs(*d_, point);
    return static_cast<int>(d_->inspoints.size());
}

int PDraw::InspointDraw(velkora::gdi::HWND hwnd, int size) {
    // The state's own window; the one given when the state has none.
    velkora::gdi::HWND window = d_->hwnd ? d_->hwnd : hwnd;
    velkora::gdi::HDC dc = velkora::gdi::GetDC(window);
    if (!dc) return VK_FAIL(-1, kPDrawInspointSource, "PDraw::InspointDraw(): GetDC() failed.");
    // The host's device context comes back afterwards, and so do the
    // window context's pen and brush.
    velkora::gdi::HDC hostDc = d_->hdc;
    d_->hdc = dc;
    const velkora::gdi::HGDIOBJ oldPen = dc->GetCurrentObject(velkora::gdi::OBJ_PEN);
    const velkora::gdi::HGDIOBJ oldBrush = dc->GetCurrentObject(velkora::gdi::OBJ_BRUSH);
    const int s = std::clamp(size / 2, 0, 1 << 29);
    for (velkora::draw::Inspoint& point : d_->inspoints) {
        if (point.pen) dc->SelectObject(point.pen);
        if (point.brush) dc->SelectObject(point.brush);
        updateDcs(*d_, point);
        const int32_t x = truncated(point.dcs[0]), y = truncated(point.dcs[1]);
        dc->Rectangle(x - s, y - s, x + s, y + s);
    }
    if (oldPen) dc->SelectObject(oldPen);
    if (oldBrush) dc->SelectObject(oldBrush);
    velkora::gdi::ReleaseDC(window, dc);
    d_->hdc = hostDc;
    return 0;
}

int PDraw::InspointCheck(const double pDCS[3], int size) {
    if (!pDCS) {
        VK_WARN(0, kPDrawInspointSource, "PDraw::InspointCheck(): pDCS==NULL.");
        return VK_FAIL(-1, kPDrawInspointSource, "PDraw::InspointCheck(): NULL parameters.");
    }
    const double s = size / 2;
    const velkora::draw::Inspoint* best = nullptr;
    for (velkora::draw::Inspoint& point : d_->inspoints) {
        updateDcs(*d_, point);
        if (std::fabs(pDCS[0] - point.dcs[0]) <= s && std::fabs(pDCS[1] - point.dcs[1]) <= s &&
            (!best || point.dcs[2] > best->dcs[2]))
            best = &point;
    }
    return best ? best->id : 0;
}
