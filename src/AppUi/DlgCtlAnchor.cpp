// Controls anchored to the edges of a resizable dialog.
#include "AppUi/DlgCtlAnchor.h"

#include "velkora/WindowModel.h"

#include "AppUi/ReportSources.h"
#include "PLib/Report.h"

namespace velkora {
namespace {

// One axis of a control's rectangle: its low and high edges.
struct Span {
    int32_t low;
    int32_t high;
};

// If both edges are anchored, the high edge moves by delta and the control stretches. If only the
// high edge is anchored, the whole span moves and keeps its width. Otherwise nothing changes. For
// stored 10..50 with delta 20, both gives 10..70 and high-only gives 30..70.
Span anchoredSpan(bool low, bool high, int32_t storedLow, int32_t storedHigh, int32_t delta) {
    if (low && high) return {storedLow, storedHigh + delta};
    if (high) return {storedHigh + delta - (storedHigh - storedLow), storedHigh + delta};
    return {storedLow, storedHigh};
}

// The index of the record 0 (the dialog's own), or -1 after a report.
int dialogRecord(const DLGCTLANCHOR* records) {
    // The list ends at the record with control 0, which holds the dialog's own rectangle. A
    // negative control before it, or no end within DLGCTLANCHOR_MAX records, is reported and
    // yields -1.
    for (int i = 0; i < DLGCTLANCHOR_MAX; ++i) {
        if (records[i].control == 0) return i;
        if (records[i].control < 0)
            return VK_FAIL(-1, kPDynDlgSource, "DlgCtl_Anchor: no record for the dialog window");
    }
    return VK_FAIL(-1, kPDynDlgSource, "DlgCtl_Anchor: i >= 100");
}

void store(DLGCTLANCHOR& record, const gdi::RECT& rect) {
    record.rcLeft = rect.left;
    record.rcTop = rect.top;
    record.rcRight = rect.right;
    record.rcBottom = rect.bottom;
}

// At initialisation, stores each control's rectangle in the dialog's client coordinates. It also
// stores the dialog's outer rectangle in the last record as the reference size.
void storeRectangles(HWND dialog, DLGCTLANCHOR* records) {
    const int last = dialogRecord(records);
    if (last < 0) return;
    for (int i = 0; i < last; ++i) {
        gdi::RECT rect;
        // A control whose rectangle cannot be read keeps whatever its record held before.
        if (!win::GetWindowRect(win::GetDlgItem(dialog, records[i].control), &rect)) continue;
        // The rectangle's two corners are mapped from screen to dialog coordinates as two points.
        win::MapWindowPoints(nullptr, dialog, reinterpret_cast<gdi::POINT*>(&rect), 2);
        store(records[i], rect);
    }
    gdi::RECT window;
    if (win::GetWindowRect(dialog, &window)) store(records[last], window);
}

void moveControls(HWND dialog, const DLGCTLANCHOR* records) {
    const int last = dialogRecord(records);
    gdi::RECT window;
    if (last < 0 || !win::GetWindowRect(dialog, &window)) return;
    const DLGCTLANCHOR& stored = records[last];
    // The change in the outer window's size since initialisation: a stored width of 400 and a
    // current width of 460 give dx 60.
    const int32_t dx = (window.right - window.left) - (stored.rcRight - stored.rcLeft);
    const int32_t dy = (window.bottom - window.top) - (stored.rcBottom - stored.rcTop);
    // The loop also stops early at a control ID below 1.
    for (int i = 0; i < last && records[i].control >= 1; ++i) {
        const gdi::RECT r = anchoredRect(records[i], dx, dy);
        win::SetWindowPos(win::GetDlgItem(dialog, records[i].control), nullptr, r.left, r.top,
                          r.right - r.left, r.bottom - r.top,
                          SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_NOCOPYBITS);
    }
}

} // namespace

// The left and right flags govern the horizontal span, and the top and bottom flags the vertical
// one.
gdi::RECT anchoredRect(const DLGCTLANCHOR& r, int32_t dx, int32_t dy) {
    const Span h = anchoredSpan(r.left, r.right, r.rcLeft, r.rcRight, dx);
    const Span v = anchoredSpan(r.top, r.bottom, r.rcTop, r.rcBottom, dy);
    return {h.low, v.low, h.high, v.high};
}

} // namespace velkora

// Returns 0 in every case. Resizes reported while the dialog is minimized are skipped, so controls
// are not laid out against the minimized size.
int DlgCtl_Anchor(HWND dialog, unsigned message, WPARAM wParam, LPARAM, DLGCTLANCHOR* records) {
    if (!records) return 0;
    if (message == WM_INITDIALOG)
        velkora::storeRectangles(dialog, records);
    else if (message == WM_SIZE && wParam != SIZE_MINIMIZED)
        velkora::moveControls(dialog, records);
    return 0;
}
