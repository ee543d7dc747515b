#include "ImgConv/Codecs.h"

#include <cstring>
#include <png.h>

namespace velkora::img {
namespace {

void readFromMemory(png_structp png, png_bytep target, png_size_t length) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->offset) png_error(png, "unexpected end of data");
    std::memcpy(target, reader->data + reader->offset, length);
    reader->offset += length;
}

void writeToMemory(png_structp png, png_bytep data, png_size_t length) {
    static_cast<Bytes*>(png_get_io_ptr(png))
        ->insert(static_cast<Bytes*>(png_get_io_ptr(png))->end(), data, data + length);
}
void flushNothing(png_structp) {}
void ignoreWarning(png_structp, png_const_charp) {}
// Errors end in the jump target of the step at work, without printing.
[[noreturn]] void onError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

struct Header {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int channels = 0; // after the transformations: 1 grey, 2 grey+alpha, 3 RGB, 4 RGBA
    int dpiX = 0;
    int dpiY = 0;
};

// Each step that may fail inside libpng keeps its own jump target and holds
// no objects with destructors, so the jump leaves nothing behind.
bool readHeader(png_structp png, png_infop info, Header& header) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    int depth = 0, colour = 0;
    png_get_IHDR(png, info, &header.width, &header.height, &depth, &colour, nullptr, nullptr,
                 nullptr);
    if (depth == 16) png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    header.channels = png_get_channels(png, info);
    png_uint_32 x = 0, y = 0;
    int unit = 0;
    if (png_get_pHYs(png, info, &x, &y, &unit) && unit == PNG_RESOLUTION_METER) {
        header.dpiX = dpiFromPerMetre(x);
        header.dpiY = dpiFromPerMetre(y);
    }
    return true;
}

bool readRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    return true;
}

// Lays samples with alpha over white.
void flatten(const uint8_t* in, int channels, Raster& out) {
    const int colours = channels >= 3 ? 3 : 1;
    const size_t count = size_t(out.width) * size_t(out.height);
    uint8_t* target = out.pixels.data();
    for (size_t i = 0; i < count; ++i, in += channels, target += colours) {
        const unsigned alpha = in[colours];
        for (int c = 0; c < colours; ++c)
            target[c] = uint8_t((in[c] * alpha + 255u * (255u - alpha) + 127u) / 255u);
    }
}

bool writeImage(png_structp png, png_infop info, const Raster& image, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8,
                 image.components == 1 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (image.dpiX > 0 && image.dpiY > 0)
        png_set_pHYs(png, info, perMetreFromDpi(image.dpiX), perMetreFromDpi(image.dpiY),
                     PNG_RESOLUTION_METER);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    return true;
}

// Deflate expands a byte to at most 1032 bytes, and a byte of image data
// holds at most eight pixels (one bit each).
constexpr uint64_t kPngMaxPixelsPerByte = 1032 * 8;

} // namespace

int decodePng(const uint8_t* data, size_t size, Raster& out) {
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return kImgBadData;
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return kImgNoMemory;
    }
    MemoryReader reader{data, size, 0};
    png_set_read_fn(png, &reader, readFromMemory);
    png_set_user_limits(png, 1u << 20, 1u << 20);
    Header header;
    int result = kImgBadData;
    if (readHeader(png, info, header)) {
        Raster samples;
        std::vector<png_bytep> rows;
        if (!plausiblePixels(header.width, header.height, size, kPngMaxPixelsPerByte) ||
            !allocateRaster(samples, int(header.width), int(header.height), header.channels) ||
            !allocateRaster(out, int(header.width), int(header.height),
                            header.channels >= 3 ? 3 : 1)) {
            result = kImgTooLarge;
        } else {
            for (int y = 0; y < samples.height; ++y)
                rows.push_back(samples.row(y));
            if (readRows(png, rows.data())) {
                if (header.channels == 1 || header.channels == 3)
                    out.pixels.swap(samples.pixels);
                else
                    flatten(samples.pixels.data(), header.channels, out);
                out.dpiX = header.dpiX;
                out.dpiY = header.dpiY;
                result = kImgOk;
            }
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}

int encodePng(const Raster& image, Bytes& out) {
    if (image.components != 1 && image.components != 3) return kImgBadParameters;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return kImgNoMemory;
    }
    Bytes encoded;
    png_set_write_fn(png, &encoded, writeToMemory, flushNothing);
    std::vector<png_bytep> rows;
    for (int y = 0; y < image.height; ++y)
        rows.push_back(const_cast<uint8_t*>(image.row(y)));
    const bool written = writeImage(png, info, image, rows.data());
    png_destroy_write_struct(&png, &info);
    if (!written) return kImgWriteError;
    out.swap(encoded);
    return kImgOk;
}

} // namespace velkora::img
