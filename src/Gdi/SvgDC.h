#pragma once
// A device context painting into an SVG document in memory, one device
// pixel being one px of the document. Text becomes glyph outlines.
#include "Gdi/CairoDC.h"

#include <memory>
#include <string>

namespace velkora::gdi {

class SvgDC : public CairoDC {
public:
    // Null when the size is not positive.
    static std::unique_ptr<SvgDC> create(int32_t width, int32_t height, int32_t dpi = 96);
    ~SvgDC() override;

    // Ends the drawing and gives the document; drawing afterwards paints nothing.
    std::string finish();

private:
    SvgDC(const DeviceCaps& caps, cairo_surface_t* surface, std::unique_ptr<std::string> text);

    std::unique_ptr<std::string> text_; // filled by cairo while the surface is written
};

} // namespace velkora::gdi
