#pragma once
// Graphics objects: pens, brushes, fonts and regions, created here and
// addressed by generation-checked handles shared by every device context.
// Creation returns 0 on bad input; every use of a deleted or foreign handle
// is refused. A device context keeps its own copy of what is selected into
// it, so deleting a selected object never leaves it dangling. Stock objects
// live for the process; deleting one succeeds and changes nothing.
#include "Gdi/GdiFont.h"
#include "Gdi/GdiRegion.h"
#include "velkora/Drawing.h"
#include "velkora/GdiTypes.h"

namespace velkora::gdi {

// What the lines of a pen stand for in a technical drawing. Back-ends that
// keep a drawing as CAD data (DeviceContext::KeepsCadData) put each kind on
// a layer of its own; the others draw the pen as any other.
enum class LineRole { Unspecified, Outline, Hidden, Centre, Dimension, Frame };

// A pen as CreatePen makes it, drawing lines of `role`.
HPEN CreateRolePen(LineRole role, uint32_t style, int32_t width, COLORREF color);

// What a handle stands for. `font` is null unless type is OBJ_FONT.
struct GdiObject {
    int type = 0;
    LOGPEN pen;
    LineRole role = LineRole::Unspecified; // of a pen
    LOGBRUSH brush;
    LOGFONTA logFont;
    const FontFace* font = nullptr;
    Region region;
    bool stock = false;
};

// The object behind a handle, or null (for back-ends that copy it).
const GdiObject* findGdiObject(HGDIOBJ object);

} // namespace velkora::gdi
