// The rubber-band selection: a dotted crosshair follows the cursor, the
// first button press fixes one corner and a dotted frame follows to the
// other. Both are drawn with the XOR raster operation, so drawing a figure
// again erases it and the picture below comes back unchanged.
#include "Gdi/DeviceContext.h"
#include "Gdi/Mouse.h"
#include "PDraw/PDrawData.h"
#include "PLib/Report.h"
#include "velkora/PDebug.h"

#include <algorithm>

namespace {

constexpr const char* kPDrawSelectAreaSource = "PDraw/PDrawSelectArea";

namespace gdi = velkora::gdi;
using velkora::draw::SelectionState;

enum State { kIdle = 0, kStarted = 1, kCrosshair = 2, kFirstCorner = 3, kFrame = 4 };

// Mouse messages carry 16-bit coordinates: 65535 is -1.
int32_t fromMessage(int v) {
    return static_cast<int16_t>(static_cast<uint16_t>(v & 0xFFFF));
}

gdi::POINT clampedInto(const gdi::RECT& r, gdi::POINT p) {
    return {std::clamp(p.x, r.left, std::max(r.left, r.right - 1)),
            std::clamp(p.y, r.top, std::max(r.top, r.bottom - 1))};
}

bool inside(const gdi::RECT& r, gdi::POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Draws on the selection's window with the dotted pen, no brush and XOR.
template <typename Figure> void drawXor(SelectionState& s, Figure figure) {
    gdi::HDC dc = gdi::GetDC(s.window);
    if (!dc) {
        VK_REPORT(velkora::Severity::Error, kPDrawSelectAreaSource,
                  "PDraw::selectAreaInitDrawHDC() : GetDC() failed : %s",
                  PDebug::GetWindowsLastErrorString().c_str());
        return;
    }
    const int rop = dc->SetROP2(gdi::R2_XORPEN);
    const gdi::HGDIOBJ pen = dc->SelectObject(s.pen);
    const gdi::HGDIOBJ brush = dc->SelectObject(gdi::GetStockObject(gdi::NULL_BRUSH));
    figure(*dc);
    if (pen) dc->SelectObject(pen);
    if (brush) dc->SelectObject(brush);
    dc->SetROP2(rop);
    gdi::ReleaseDC(s.window, dc);
}

void crosshair(SelectionState& s) {
    drawXor(s, [&](gdi::DeviceContext& dc) {
        dc.MoveToEx(s.first.x, s.bounds.top);
        dc.LineTo(s.first.x, s.bounds.bottom);
        dc.MoveToEx(s.bounds.left, s.first.y);
        dc.LineTo(s.bounds.right, s.first.y);
    });
}

void frame(SelectionState& s) {
    drawXor(s, [&](gdi::DeviceContext& dc) {
        dc.Rectangle(std::min(s.first.x, s.second.x), std::min(s.first.y, s.second.y),
                     std::max(s.first.x, s.second.x), std::max(s.first.y, s.second.y));
    });
}

// Erases whatever figure is shown.
void eraseShown(SelectionState& s) {
    if (s.state == kStarted || s.state == kCrosshair) crosshair(s);
    if (s.state == kFrame) frame(s);
}

} // namespace

velkora::draw::SelectionState::~SelectionState() {
    if (pen) gdi::DeleteObject(pen);
}

int PDraw::SelectAreaStart(gdi::HWND hwnd, int n) {
    SelectionState& s = d_->selection;
    if (s.state != kIdle) SelectAreaEnd(hwnd);
    gdi::RECT client;
    if (!gdi::GetClientRect(hwnd, &client))
        return VK_FAIL(-1, kPDrawSelectAreaSource, "PDraw::SelectAreaStart(): hwnd==NULL.");
    s.window = d_->hwnd ? d_->hwnd : hwnd;
    gdi::SetCapture(s.window);
    s.state = kStarted;
    s.n = n;
    s.bounds = client;
    gdi::ClipCursor(&client);
    s.pen = gdi::CreatePen(gdi::PS_DOT, 0, gdi::RGB(0, 0, 0));
    gdi::POINT cursor;
    gdi::GetCursorPos(&cursor);
    s.first = s.second = clampedInto(s.bounds, cursor);
    crosshair(s);
    return 0;
}

int PDraw::SelectAreaEnd(gdi::HWND) {
    SelectionState& s = d_->selection;
    eraseShown(s);
    s.state = kIdle;
    if (gdi::GetCapture() == s.window) gdi::ReleaseCapture();
    gdi::ClipCursor(nullptr);
    if (s.pen) gdi::DeleteObject(s.pen);
    s.pen = 0;
    return 0;
}

gdi::RECT PDraw::SelectAreaGetRectangle() {
    const SelectionState& s = d_->selection;
    return {std::min(s.first.x, s.second.x), std::min(s.first.y, s.second.y),
            std::max(s.first.x, s.second.x), std::max(s.first.y, s.second.y)};
}

int PDraw::SelectAreaOnMouseMove(gdi::HWND, int x, int y) {
    SelectionState& s = d_->selection;
    const gdi::POINT p = clampedInto(s.bounds, {fromMessage(x), fromMessage(y)});
    switch (s.state) {
    case kStarted:
    case kCrosshair:
        crosshair(s);
        s.first = p;
        crosshair(s);
        s.state = kCrosshair;
        return 1;
    case kFirstCorner:
    case kFrame:
        if (s.state == kFrame) frame(s);
        s.second = p;
        frame(s);
        s.state = kFrame;
        return 1;
    default:
        return 0;
    }
}

int PDraw::SelectAreaOnLButtonDown(gdi::HWND, int x, int y) {
    SelectionState& s = d_->selection;
    if (s.state == kIdle) return 0;
    if (s.state != kStarted && s.state != kCrosshair) return 1;
    crosshair(s);
    const gdi::POINT p{fromMessage(x), fromMessage(y)};
    if (s.state == kStarted || !inside(s.bounds, p)) {
        s.state = kIdle;
        return 2;
    }
    s.first = s.second = p;
    s.state = kFirstCorner;
    return 1;
}

int PDraw::SelectAreaOnLButtonUp(gdi::HWND, int x, int y) {
    SelectionState& s = d_->selection;
    if (s.state == kIdle) return 0;
    eraseShown(s);
    s.second = clampedInto(s.bounds, {fromMessage(x), fromMessage(y)});
    s.state = kIdle;
    return 1;
}
