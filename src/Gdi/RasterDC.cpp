#include "Gdi/RasterDC.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <zlib.h>

namespace velkora::gdi {

std::unique_ptr<RasterDC> RasterDC::create(int32_t width, int32_t height, int32_t dpi) {
    if (width < 1 || height < 1 || dpi < 1) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_destroy(cr);
    const DeviceCaps caps{width, height, dpi, dpi, 24, DT_RASDISPLAY};
    return std::unique_ptr<RasterDC>(new RasterDC(caps, surface));
}

RasterDC::RasterDC(const DeviceCaps& caps, cairo_surface_t* surface)
    : CairoDC(caps, surface, true) {}

COLORREF RasterDC::pixel(int32_t x, int32_t y) {
    cairo_surface_t* s = surface();
    if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(s) ||
        y >= cairo_image_surface_get_height(s))
        return CLR_INVALID;
    cairo_surface_flush(s);
    const unsigned char* row = cairo_image_surface_get_data(s) +
                               static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(s);
    uint32_t value = 0;
    std::memcpy(&value, row + static_cast<ptrdiff_t>(x) * 4, 4); // 0x00RRGGBB in native order
    return RGB(static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
               static_cast<uint8_t>(value));
}

Bitmap RasterDC::bitmap() {
    cairo_surface_t* s = surface();
    cairo_surface_flush(s);
    Bitmap out;
    out.width = cairo_image_surface_get_width(s);
    out.height = cairo_image_surface_get_height(s);
    out.rgb.resize(size_t(out.width) * size_t(out.height) * 3);
    uint8_t* target = out.rgb.data();
    for (int32_t y = 0; y < out.height; ++y) {
        const unsigned char* row = cairo_image_surface_get_data(s) +
                                   static_cast<ptrdiff_t>(y) * cairo_image_surface_get_stride(s);
        for (int32_t x = 0; x < out.width; ++x, target += 3) {
            uint32_t value = 0;
            std::memcpy(&value, row + static_cast<ptrdiff_t>(x) * 4, 4);
            target[0] = static_cast<uint8_t>(value >> 16);
            target[1] = static_cast<uint8_t>(value >> 8);
            target[2] = static_cast<uint8_t>(value);
        }
    }
    return out;
}

void RasterDC::copyPixels(const uint32_t* pixels, int32_t width, int32_t height) {
    cairo_surface_t* s = surface();
    const RECT whole{0, 0, std::min(width, cairo_image_surface_get_width(s)),
                     std::min(height, cairo_image_surface_get_height(s))};
    const Region* clip = clipArea();
    const Region inside = clip ? Region::combine(*clip, Region(whole), RGN_AND) : Region(whole);
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const ptrdiff_t stride = cairo_image_surface_get_stride(s);
    for (const RECT& r : inside.rects())
        for (int32_t y = r.top; y < r.bottom; ++y)
            std::memcpy(data + y * stride + ptrdiff_t(r.left) * 4,
                        pixels + ptrdiff_t(y) * width + r.left, size_t(r.right - r.left) * 4);
    cairo_surface_mark_dirty(s);
}

std::vector<uint8_t> RasterDC::encodePng() {
    std::vector<uint8_t> out;
    const auto append = [](void* closure, const unsigned char* data, unsigned int length) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(closure);
        bytes->insert(bytes->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    };
    if (cairo_surface_write_to_png_stream(surface(), append, &out) != CAIRO_STATUS_SUCCESS)
        return {};
    // cairo writes no resolution: a pHYs chunk (pixels per metre) goes right
    // after the header chunk, where readers look for it.
    constexpr size_t kHeaderEnd = 8 + 4 + 4 + 13 + 4; // signature, IHDR chunk
    if (out.size() < kHeaderEnd) return {};
    // Length, type, two resolutions and the unit, then the CRC of all but
    // the length.
    std::array<uint8_t, 4 + 4 + 9 + 4> chunk{};
    const auto put32 = [&](size_t at, uint32_t value) {
        for (size_t i = 0; i < 4; ++i)
            chunk[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
    };
    const auto perMetre = [](int32_t dpi) { return static_cast<uint32_t>(dpi / 0.0254 + 0.5); };
    put32(0, 9);
    std::memcpy(&chunk[4], "pHYs", 4);
    put32(8, perMetre(caps().dpiX));
    put32(12, perMetre(caps().dpiY));
    chunk[16] = 1; // the unit is the metre
    put32(17, static_cast<uint32_t>(crc32(0, &chunk[4], 13)));
    out.insert(out.begin() + kHeaderEnd, chunk.begin(), chunk.end());
    return out;
}

} // namespace velkora::gdi
