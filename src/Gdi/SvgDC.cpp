#include "Gdi/SvgDC.h"

#include <cairo-svg.h>

namespace velkora::gdi {

std::unique_ptr<SvgDC> SvgDC::create(int32_t width, int32_t height, int32_t dpi) {
    if (width < 1 || height < 1 || dpi < 1) return nullptr;
    auto text = std::make_unique<std::string>();
    const auto append = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    cairo_surface_t* surface =
        cairo_svg_surface_create_for_stream(append, text.get(), width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_svg_surface_set_document_unit(surface, CAIRO_SVG_UNIT_PX);
    const DeviceCaps caps{width, height, dpi, dpi, 24, DT_RASDISPLAY};
    return std::unique_ptr<SvgDC>(new SvgDC(caps, surface, std::move(text)));
}

SvgDC::SvgDC(const DeviceCaps& caps, cairo_surface_t* surface, std::unique_ptr<std::string> text)
    : CairoDC(caps, surface, false), text_(std::move(text)) {}

// The surface still writes into text_ when CairoDC's destructor releases it.
SvgDC::~SvgDC() {
    finishSurface();
}

std::string SvgDC::finish() {
    finishSurface();
    return *text_;
}

} // namespace velkora::gdi
