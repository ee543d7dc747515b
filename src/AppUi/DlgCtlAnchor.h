#pragma once
// The arithmetic of anchored controls.
#include "velkora/DynDialog.h"

#include "velkora/GdiBasicTypes.h"

namespace velkora {

// The rectangle of an anchored control once its dialog grew by dx and dy
// pixels since the rectangle was stored: anchored left and right, it
// stretches; anchored right only, it moves with the right edge; otherwise it
// keeps its place and width (and the same vertically).
gdi::RECT anchoredRect(const DLGCTLANCHOR& record, int32_t dx, int32_t dy);

} // namespace velkora
