#include "ImgConv/Codecs.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jerror.h>
#include <jpeglib.h>

namespace velkora::img {
namespace {

constexpr int kQuality = 90;

// libjpeg reports fatal errors through error_exit, which must not return.
struct ErrorManager {
    jpeg_error_mgr base;
    jmp_buf escape;
};

void onError(j_common_ptr info) {
    longjmp(reinterpret_cast<ErrorManager*>(info->err)->escape, 1);
}
void onMessage(j_common_ptr) {}

// Warnings that data ended early fail the decode: libjpeg would fill the
// missing rows with grey and call the image whole.
void onEmit(j_common_ptr info, int level) {
    const int code = info->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) onError(info);
}

void install(ErrorManager& errors) {
    jpeg_std_error(&errors.base);
    errors.base.error_exit = onError;
    errors.base.output_message = onMessage;
    errors.base.emit_message = onEmit;
}

// Every 8 x 8 block of a Huffman-coded JPEG costs at least one bit of the
// file, so `size` bytes hold at most 512 * size pixels. A header claiming
// more describes a picture the file cannot hold; it is refused before any
// memory is set aside for it.
constexpr uint64_t kJpegMaxPixelsPerByte = 512;

int densityToDpi(int unit, int density) {
    if (unit == 1) return density;
    if (unit == 2) return int(density * 2.54 + 0.5);
    return 0;
}

// Adobe's CMYK JPEGs store inverted ink values.
void cmykToRgb(const uint8_t* cmyk, uint8_t* rgb, int width) {
    for (int x = 0; x < width; ++x, cmyk += 4, rgb += 3)
        for (int c = 0; c < 3; ++c)
            rgb[c] = uint8_t((cmyk[c] * cmyk[3] + 127) / 255);
}

int decode(jpeg_decompress_struct& info, const uint8_t* data, size_t size, Raster& out,
           int minWidth, int minHeight, bool headerOnly) {
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return kImgBadData;
    if (uint64_t(info.image_width) * info.image_height > kMaxPixels ||
        !plausiblePixels(info.image_width, info.image_height, size, kJpegMaxPixelsPerByte))
        return kImgTooLarge;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    out.dpiX = densityToDpi(info.density_unit, info.X_density);
    out.dpiY = densityToDpi(info.density_unit, info.Y_density);
    if (headerOnly) {
        out.width = int(info.image_width);
        out.height = int(info.image_height);
        out.components = info.num_components == 1 ? 1 : 3;
        out.pixels.clear();
        return kImgOk;
    }
    info.out_color_space = info.num_components == 1 ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_RGB;
    info.scale_num = 8;
    info.scale_denom = 8;
    if (minWidth > 0 && minHeight > 0) {
        for (unsigned n = 1; n < 8; ++n) {
            if (info.image_width * n >= unsigned(minWidth) * 8 &&
                info.image_height * n >= unsigned(minHeight) * 8) {
                info.scale_num = n;
                break;
            }
        }
    }
    jpeg_start_decompress(&info);
    if (!allocateRaster(out, int(info.output_width), int(info.output_height),
                        cmyk ? 3 : info.output_components))
        return kImgTooLarge;
    // Memory from the codec's own pool: an error jumps out of this frame.
    JSAMPARRAY cmykRow = cmyk ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info),
                                                          JPOOL_IMAGE, info.output_width * 4, 1)
                              : nullptr;
    while (info.output_scanline < info.output_height) {
        uint8_t* row = out.row(int(info.output_scanline));
        JSAMPROW target = cmyk ? cmykRow[0] : row;
        jpeg_read_scanlines(&info, &target, 1);
        if (cmyk) cmykToRgb(cmykRow[0], row, out.width);
    }
    jpeg_finish_decompress(&info);
    return kImgOk;
}

int encode(jpeg_compress_struct& info, const Raster& image, unsigned char** buffer,
           unsigned long* size) {
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = JDIMENSION(image.width);
    info.image_height = JDIMENSION(image.height);
    info.input_components = image.components;
    info.in_color_space = image.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kQuality, TRUE);
    if (image.dpiX > 0 && image.dpiY > 0 && image.dpiX <= 65535 && image.dpiY <= 65535) {
        info.density_unit = 1;
        info.X_density = UINT16(image.dpiX);
        info.Y_density = UINT16(image.dpiY);
    }
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(image.row(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return kImgOk;
}

int decodeWith(const uint8_t* data, size_t size, Raster& out, int minWidth, int minHeight,
               bool headerOnly) {
    jpeg_decompress_struct info{};
    ErrorManager errors;
    install(errors);
    info.err = &errors.base;
    jpeg_create_decompress(&info);
    int result = kImgBadData;
    if (setjmp(errors.escape) == 0)
        result = decode(info, data, size, out, minWidth, minHeight, headerOnly);
    jpeg_destroy_decompress(&info);
    return result;
}

} // namespace

int decodeJpeg(const uint8_t* data, size_t size, Raster& out, int minWidth, int minHeight) {
    return decodeWith(data, size, out, minWidth, minHeight, false);
}

int readJpegHeader(const uint8_t* data, size_t size, Raster& header) {
    return decodeWith(data, size, header, 0, 0, true);
}

int encodeJpeg(const Raster& image, Bytes& out) {
    if (image.components != 1 && image.components != 3) return kImgBadParameters;
    jpeg_compress_struct info{};
    ErrorManager errors;
    install(errors);
    info.err = &errors.base;
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    int result = kImgWriteError;
    if (setjmp(errors.escape) == 0) result = encode(info, image, &buffer, &size);
    jpeg_destroy_compress(&info);
    if (result == kImgOk) out.assign(buffer, buffer + size);
    std::free(buffer);
    return result;
}

} // namespace velkora::img
