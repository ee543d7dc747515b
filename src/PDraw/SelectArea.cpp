// The rubber-band selection: a dotted crosshair follows the cursor, the
// first button press fixes one corner and a dotted frame follows to the
// other. Both are drawn with the XOR raster operation, so drawing a figure
// again erases it and the picture below comes back unchanged.
#include "Gdi/DeviceContext.h"
#include "Gdi/GdiObjects.h"
#include "PDraw/HitTestState.h"
#include "PLib/Report.h"
#include "velkora/PDebug.h"
#include "velkora/WindowModel.h"

#include <algorithm>

namespace {

constexpr const char* kPDrawSelectAreaSource = "PDraw/PDrawSelectArea";

namespace gdi = velkora::gdi;
namespace win = velkora::win;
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
    gdi::HDC dc = win::GetDC(s.window);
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
    win::ReleaseDC(s.window, dc);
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

int PDraw::SelectAreaStart(HWND hwnd, int n) {
    SelectionState& s = velkora::draw::selectionState(*this);
    if (s.state != kIdle) SelectAreaEnd(hwnd);
    gdi::RECT client;
    if (!win::GetClientRect(hwnd, &client))
        return VK_FAIL(-1, kPDrawSelectAreaSource, "PDraw::SelectAreaStart(): hwnd==NULL.");
    s.window = GetHWND() ? GetHWND() : hwnd;
    win::SetCapture(s.window);
    s.state = kStarted;
    s.n = n;
    s.bounds = client;
    // The cursor is confined and read in screen coordinates.
    gdi::POINT corners[2] = {{client.left, client.top}, {client.right, client.bottom}};
    win::MapWindowPoints(hwnd, nullptr, corners, 2);
    const gdi::RECT screen{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    win::ClipCursor(&screen);
    s.pen = gdi::CreatePen(gdi::PS_DOT, 0, gdi::RGB(0, 0, 0));
    gdi::POINT cursor;
    win::GetCursorPos(&cursor);
    win::MapWindowPoints(nullptr, hwnd, &cursor, 1);
    s.first = s.second = clampedInto(s.bounds, cursor);
    crosshair(s);
    return 0;
}

int PDraw::SelectAreaEnd(HWND) {
    SelectionState& s = velkora::draw::selectionState(*this);
    eraseShown(s);
    s.state = kIdle;
    if (win::GetCapture() == s.window) win::ReleaseCapture();
    win::ClipCursor(nullptr);
    if (s.pen) gdi::DeleteObject(s.pen);
    s.pen = 0;
    return 0;
}

gdi::RECT PDraw::SelectAreaGetRectangle() const {
    const SelectionState& s = velkora::draw::selectionState(*this);
    return {std::min(s.first.x, s.second.x), std::min(s.first.y, s.second.y),
            std::max(s.first.x, s.second.x), std::max(s.first.y, s.second.y)};
}

int PDraw::SelectAreaOnMouseMove(HWND, int x, int y) {
    SelectionState& s = velkora::draw::selectionState(*this);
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

int PDraw::SelectAreaOnLButtonDown(HWND, int x, int y) {
    SelectionState& s = velkora::draw::selectionState(*this);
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

int PDraw::SelectAreaOnLButtonUp(HWND, int x, int y) {
    SelectionState& s = velkora::draw::selectionState(*this);
    if (s.state == kIdle) return 0;
    eraseShown(s);
    s.second = clampedInto(s.bounds, {fromMessage(x), fromMessage(y)});
    s.state = kIdle;
    return 1;
}
