#pragma once
// What a drawing state draws with: the device context and the window, the
// pen and font states with the replaceable machinery behind them, the
// insertion-point markers and the buffer that curves are broken into.
#include "PDraw/Curves.h"
#include "velkora/PDraw.h"

#include <vector>

namespace velkora::draw {

// An insertion-point marker, kept in WCS.
struct Inspoint {
    int id = 0;
    Cgm_point wcs;
    gdi::HPEN pen = 0;
    gdi::HBRUSH brush = 0;
};

struct DeviceOutput {
    gdi::HDC hdc = nullptr;
    HWND hwnd = nullptr;
    DR_PENSTATE pen;
    DR_FONTSTATE font;
    DR_FP_SETPEN fpSetPen = nullptr;
    DR_FP_CREATEPEN fpCreatePen = nullptr;
    DR_FP_CREATEBRUSH fpCreateBrush = nullptr;
    DR_FP_SETFONT fpSetFont = nullptr;
    DR_FP_CREATEFONT fpCreateFont = nullptr;
    std::vector<Inspoint> inspoints;
    double curvePoints[NSPLITCIRCLE][3] = {};
};

DeviceOutput& deviceOutput(PDraw& draw);
const DeviceOutput& deviceOutput(const PDraw& draw);

} // namespace velkora::draw
