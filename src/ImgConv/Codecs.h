#pragma once
// The image formats the converter reads and writes, each behind one decode
// and one encode function on bytes in memory. Results are back-end codes
// (ImgError); the texts come from imgErrorString.
#include "ImgConv/Raster.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velkora::img {

enum ImgError : int {
    kImgOk = 0,
    kImgNoMemory = 2,
    kImgWriteError = 4,
    kImgBadData = 5,
    kImgUnknownFormat = 6,
    kImgBadParameters = 7,
    kImgTooLarge = 9,
};

const char* imgErrorString(int code);

using Bytes = std::vector<uint8_t>;

// Encoded bytes being read by a decoder that pulls them through a callback.
struct MemoryReader {
    const uint8_t* data;
    size_t size;
    size_t offset;
};

// JPEG through libjpeg-turbo. A decode may shrink the image by the codec's
// own scaling (a factor of n/8) as long as it stays at least minWidth by
// minHeight; 0, 0 decodes at full size.
int decodeJpeg(const uint8_t* data, size_t size, Raster& out, int minWidth = 0, int minHeight = 0);
int encodeJpeg(const Raster& image, Bytes& out);
// Size, components and resolution of a JPEG without its pixels.
int readJpegHeader(const uint8_t* data, size_t size, Raster& header);
// PNG through libpng; transparency is laid over white.
int decodePng(const uint8_t* data, size_t size, Raster& out);
int encodePng(const Raster& image, Bytes& out);
// GIF through giflib: the first image, transparency over white; colour
// images are written with a palette of 256 colours chosen for the image.
int decodeGif(const uint8_t* data, size_t size, Raster& out);
int encodeGif(const Raster& image, Bytes& out);
// Windows bitmaps: uncompressed 1, 4, 8, 16, 24 and 32 bits and bit fields;
// written as 8-bit grey or 24-bit colour.
int decodeBmp(const uint8_t* data, size_t size, Raster& out);
int encodeBmp(const Raster& image, Bytes& out);

struct Codec {
    const char* name;
    int (*decode)(const uint8_t* data, size_t size, Raster& out);
    int (*encode)(const Raster& image, Bytes& out);
};

} // namespace velkora::img
