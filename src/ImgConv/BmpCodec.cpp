#include "ImgConv/Codecs.h"

#include <bit>
#include <cstring>

namespace velkora::img {
namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t BI_RGB = 0;
constexpr uint32_t BI_BITFIELDS = 3;

uint32_t u16(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8;
}
uint32_t u32(const uint8_t* p) {
    return u16(p) | u16(p + 2) << 16;
}
void put16(Bytes& out, uint32_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void put32(Bytes& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A bit-field channel: the value under the mask, widened to 8 bits. The
// span runs from the mask's lowest to its highest set bit (all 32 at most),
// so the value never exceeds the span's top.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    uint64_t top = 0;
    explicit Channel(uint32_t m)
        : mask(m), shift(m ? std::countr_zero(m) : 0),
          top((uint64_t(1) << std::bit_width(m >> shift)) - 1) {}
    uint8_t operator()(uint32_t pixel) const {
        if (!top) return 0;
        const uint64_t value = (pixel & mask) >> shift;
        return uint8_t((value * 255u + top / 2) / top);
    }
};

struct Layout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    uint32_t compression = BI_RGB;
    uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    const uint8_t* palette = nullptr; // entries of paletteEntrySize bytes, blue first
    uint32_t paletteCount = 0;
    uint32_t paletteEntrySize = 4;
    const uint8_t* bits = nullptr;
    size_t stride = 0;
    int dpiX = 0;
    int dpiY = 0;
};

int readLayout(const uint8_t* data, size_t size, Layout& layout) {
    if (size < kFileHeaderSize + 12 || data[0] != 'B' || data[1] != 'M') return kImgBadData;
    const uint32_t bitsOffset = u32(data + 10);
    const uint8_t* info = data + kFileHeaderSize;
    const uint32_t infoSize = u32(info);
    if (infoSize < 12 || infoSize > size - kFileHeaderSize) return kImgBadData;
    int64_t height = 0;
    if (infoSize == 12) { // the old core header
        layout.width = int(u16(info + 4));
        height = int16_t(u16(info + 6));
        layout.bitCount = int(u16(info + 10));
        layout.paletteEntrySize = 3;
    } else {
        if (infoSize < kInfoHeaderSize) return kImgBadData;
        layout.width = int32_t(u32(info + 4));
        height = int32_t(u32(info + 8));
        layout.bitCount = int(u16(info + 14));
        layout.compression = u32(info + 16);
        layout.dpiX = dpiFromPerMetre(u32(info + 24));
        layout.dpiY = dpiFromPerMetre(u32(info + 28));
        layout.paletteCount = u32(info + 32);
        if (layout.compression == BI_BITFIELDS) {
            const uint8_t* masks = info + kInfoHeaderSize;
            // The masks follow a plain info header, or sit inside a larger one.
            if (size < kFileHeaderSize + kInfoHeaderSize + 12) return kImgBadData;
            for (int c = 0; c < 3; ++c)
                layout.masks[c] = u32(masks + 4 * c);
        } else if (layout.bitCount == 16) {
            layout.masks[0] = 0x7C00;
            layout.masks[1] = 0x03E0;
            layout.masks[2] = 0x001F;
        }
    }
    if (layout.compression != BI_RGB && layout.compression != BI_BITFIELDS) return kImgBadData;
    layout.topDown = height < 0;
    height = height < 0 ? -height : height;
    if (layout.width < 1 || height < 1 || uint64_t(layout.width) * uint64_t(height) > kMaxPixels)
        return layout.width < 1 || height < 1 ? kImgBadData : kImgTooLarge;
    layout.height = int(height);
    switch (layout.bitCount) {
    case 1:
    case 4:
    case 8:
        if (layout.paletteCount == 0 || layout.paletteCount > (1u << layout.bitCount))
            layout.paletteCount = 1u << layout.bitCount;
        break;
    case 16:
    case 24:
    case 32:
        layout.paletteCount = 0;
        break;
    default:
        return kImgBadData;
    }
    const size_t paletteOffset =
        kFileHeaderSize + infoSize +
        (layout.compression == BI_BITFIELDS && infoSize == kInfoHeaderSize ? 12 : 0);
    if (paletteOffset + size_t(layout.paletteCount) * layout.paletteEntrySize > size)
        return kImgBadData;
    layout.palette = data + paletteOffset;
    layout.stride = (size_t(layout.width) * size_t(layout.bitCount) + 31) / 32 * 4;
    if (bitsOffset > size || layout.stride * size_t(layout.height) > size - bitsOffset)
        return kImgBadData;
    layout.bits = data + bitsOffset;
    return kImgOk;
}

void decodeRow(const Layout& layout, const uint8_t* in, uint8_t* out) {
    const Channel red(layout.masks[0]), green(layout.masks[1]), blue(layout.masks[2]);
    for (int x = 0; x < layout.width; ++x, out += 3) {
        if (layout.bitCount <= 8) {
            const int perByte = 8 / layout.bitCount;
            const int shift = 8 - layout.bitCount * (x % perByte + 1);
            uint32_t index = (in[x / perByte] >> shift) & ((1u << layout.bitCount) - 1);
            if (index >= layout.paletteCount) index = 0;
            const uint8_t* entry = layout.palette + index * layout.paletteEntrySize;
            out[0] = entry[2];
            out[1] = entry[1];
            out[2] = entry[0];
        } else if (layout.bitCount == 24) {
            out[0] = in[3 * x + 2];
            out[1] = in[3 * x + 1];
            out[2] = in[3 * x];
        } else {
            const uint32_t pixel = layout.bitCount == 16 ? u16(in + 2 * x) : u32(in + 4 * x);
            out[0] = red(pixel);
            out[1] = green(pixel);
            out[2] = blue(pixel);
        }
    }
}

} // namespace

int decodeBmp(const uint8_t* data, size_t size, Raster& out) {
    Layout layout;
    if (const int result = readLayout(data, size, layout); result != kImgOk) return result;
    if (!allocateRaster(out, layout.width, layout.height, 3)) return kImgTooLarge;
    for (int y = 0; y < layout.height; ++y) {
        const int stored = layout.topDown ? y : layout.height - 1 - y;
        decodeRow(layout, layout.bits + size_t(stored) * layout.stride, out.row(y));
    }
    out.dpiX = layout.dpiX;
    out.dpiY = layout.dpiY;
    return kImgOk;
}

int encodeBmp(const Raster& image, Bytes& out) {
    if (image.components != 1 && image.components != 3) return kImgBadParameters;
    const uint32_t bitCount = image.components == 1 ? 8 : 24;
    const uint32_t paletteSize = image.components == 1 ? 256 * 4 : 0;
    const size_t stride = (size_t(image.width) * bitCount + 31) / 32 * 4;
    const size_t imageSize = stride * size_t(image.height);
    const size_t bitsOffset = kFileHeaderSize + kInfoHeaderSize + paletteSize;
    if (bitsOffset + imageSize > 0xFFFFFFFFu) return kImgTooLarge;
    Bytes bmp;
    bmp.reserve(bitsOffset + imageSize);
    bmp.push_back('B');
    bmp.push_back('M');
    put32(bmp, uint32_t(bitsOffset + imageSize));
    put32(bmp, 0);
    put32(bmp, uint32_t(bitsOffset));
    put32(bmp, kInfoHeaderSize);
    put32(bmp, uint32_t(image.width));
    put32(bmp, uint32_t(image.height)); // bottom-up rows
    put16(bmp, 1);
    put16(bmp, bitCount);
    put32(bmp, BI_RGB);
    put32(bmp, uint32_t(imageSize));
    put32(bmp, perMetreFromDpi(image.dpiX));
    put32(bmp, perMetreFromDpi(image.dpiY));
    put32(bmp, image.components == 1 ? 256 : 0);
    put32(bmp, 0);
    for (uint32_t i = 0; i < paletteSize / 4; ++i)
        put32(bmp, i | i << 8 | i << 16);
    for (int y = image.height - 1; y >= 0; --y) {
        const uint8_t* row = image.row(y);
        const size_t start = bmp.size();
        if (image.components == 1) {
            bmp.insert(bmp.end(), row, row + image.width);
        } else {
            for (int x = 0; x < image.width; ++x, row += 3) {
                bmp.push_back(row[2]);
                bmp.push_back(row[1]);
                bmp.push_back(row[0]);
            }
        }
        bmp.resize(start + stride, 0);
    }
    out.swap(bmp);
    return kImgOk;
}

} // namespace velkora::img
