#include "ImgConv/Codecs.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <gif_lib.h>
#include <unordered_map>

namespace velkora::img {
namespace {

int readFromMemory(GifFileType* gif, GifByteType* target, int length) {
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    const size_t count = std::min(size_t(length), reader->size - reader->offset);
    std::memcpy(target, reader->data + reader->offset, count);
    reader->offset += count;
    return int(count);
}

int writeToMemory(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

int transparentIndex(const SavedImage& image) {
    GraphicsControlBlock control;
    for (int i = 0; i < image.ExtensionBlockCount; ++i) {
        const ExtensionBlock& block = image.ExtensionBlocks[i];
        if (block.Function == GRAPHICS_EXT_FUNC_CODE &&
            DGifExtensionToGCB(size_t(block.ByteCount), block.Bytes, &control) == GIF_OK)
            return control.TransparentColor;
    }
    return NO_TRANSPARENT_COLOR;
}

// The first frame, placed on a white canvas of the screen's size.
int paintFirstFrame(const GifFileType& gif, Raster& out) {
    if (gif.ImageCount < 1) return kImgBadData;
    const SavedImage& frame = gif.SavedImages[0];
    const GifImageDesc& desc = frame.ImageDesc;
    const ColorMapObject* map = desc.ColorMap ? desc.ColorMap : gif.SColorMap;
    if (!map || !frame.RasterBits) return kImgBadData;
    const int width = std::max(gif.SWidth, desc.Left + desc.Width);
    const int height = std::max(gif.SHeight, desc.Top + desc.Height);
    if (!allocateRaster(out, width, height, 3)) return kImgTooLarge;
    std::fill(out.pixels.begin(), out.pixels.end(), uint8_t(255));
    const int transparent = transparentIndex(frame);
    // giflib gives the rows of an interlaced frame in display order already.
    for (int row = 0; row < desc.Height; ++row) {
        const int y = desc.Top + row;
        const GifByteType* indexes = frame.RasterBits + size_t(row) * size_t(desc.Width);
        uint8_t* target = out.row(y) + size_t(desc.Left) * 3;
        for (int x = 0; x < desc.Width; ++x, target += 3) {
            const int index = indexes[x];
            if (index == transparent || index >= map->ColorCount) continue;
            target[0] = map->Colors[index].Red;
            target[1] = map->Colors[index].Green;
            target[2] = map->Colors[index].Blue;
        }
    }
    return kImgOk;
}

// The exact palette of an image of at most 256 colours; false for more.
bool exactPalette(const Raster& image, std::vector<GifColorType>& palette,
                  std::vector<GifByteType>& indexes) {
    std::unordered_map<uint32_t, GifByteType> known;
    const size_t count = size_t(image.width) * size_t(image.height);
    indexes.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = &image.pixels[3 * i];
        const uint32_t key = uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
        auto [entry, added] = known.try_emplace(key, GifByteType(known.size()));
        if (added) {
            if (known.size() > 256) return false;
            palette[entry->second] = {p[0], p[1], p[2]};
        }
        indexes[i] = entry->second;
    }
    return true;
}

// Each palette entry becomes the mean of the pixels that use it.
void moveEntriesToMeans(const Raster& image, const std::vector<GifByteType>& indexes,
                        std::vector<GifColorType>& palette) {
    std::vector<uint64_t> sums(256 * 4, 0);
    for (size_t i = 0; i < indexes.size(); ++i) {
        uint64_t* sum = &sums[size_t(indexes[i]) * 4];
        const uint8_t* p = &image.pixels[3 * i];
        sum[0] += p[0], sum[1] += p[1], sum[2] += p[2], ++sum[3];
    }
    for (size_t k = 0; k < 256; ++k) {
        const uint64_t* sum = &sums[k * 4];
        if (sum[3])
            palette[k] = {GifByteType((sum[0] + sum[3] / 2) / sum[3]),
                          GifByteType((sum[1] + sum[3] / 2) / sum[3]),
                          GifByteType((sum[2] + sum[3] / 2) / sum[3])};
    }
}

// Each pixel takes the nearest palette entry, looked up by its colour at
// five bits per component.
void mapToNearest(const Raster& image, const std::vector<GifColorType>& palette,
                  std::vector<GifByteType>& indexes) {
    std::vector<GifByteType> nearest(1 << 15);
    for (uint32_t key = 0; key < nearest.size(); ++key) {
        const int r = int(key >> 10) * 8 + 4, g = int(key >> 5 & 31) * 8 + 4,
                  b = int(key & 31) * 8 + 4;
        int best = INT32_MAX;
        for (size_t k = 0; k < palette.size(); ++k) {
            const int dr = r - palette[k].Red, dg = g - palette[k].Green, db = b - palette[k].Blue;
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < best) best = distance, nearest[key] = GifByteType(k);
        }
    }
    for (size_t i = 0; i < indexes.size(); ++i) {
        const uint8_t* p = &image.pixels[3 * i];
        indexes[i] =
            nearest[uint32_t(p[0] >> 3) << 10 | uint32_t(p[1] >> 3) << 5 | uint32_t(p[2] >> 3)];
    }
}

// giflib's median cut gives the first palette; a few rounds of moving each
// entry to the mean of its pixels and mapping pixels to the nearest entry
// refine it.
int quantisedPalette(const Raster& image, std::vector<GifColorType>& palette,
                     std::vector<GifByteType>& indexes) {
    const size_t count = size_t(image.width) * size_t(image.height);
    std::vector<GifByteType> red(count), green(count), blue(count);
    for (size_t i = 0; i < count; ++i) {
        red[i] = image.pixels[3 * i];
        green[i] = image.pixels[3 * i + 1];
        blue[i] = image.pixels[3 * i + 2];
    }
    indexes.resize(count);
    int size = 256;
    if (GifQuantizeBuffer(unsigned(image.width), unsigned(image.height), &size, red.data(),
                          green.data(), blue.data(), indexes.data(), palette.data()) != GIF_OK)
        return kImgNoMemory;
    for (int round = 0; round < 3; ++round) {
        moveEntriesToMeans(image, indexes, palette);
        mapToNearest(image, palette, indexes);
    }
    moveEntriesToMeans(image, indexes, palette);
    return kImgOk;
}

// A palette of 256 entries and one index per pixel.
int toIndexes(const Raster& image, std::vector<GifColorType>& palette,
              std::vector<GifByteType>& indexes) {
    palette.assign(256, GifColorType{0, 0, 0});
    if (image.components == 1) {
        for (int i = 0; i < 256; ++i)
            palette[size_t(i)] = {GifByteType(i), GifByteType(i), GifByteType(i)};
        indexes.assign(image.pixels.begin(), image.pixels.end());
        return kImgOk;
    }
    if (exactPalette(image, palette, indexes)) return kImgOk;
    return quantisedPalette(image, palette, indexes);
}

// An LZW code takes at least three bits and stands for at most 4096 pixels,
// so a byte of a GIF holds at most about 11,000 pixels; a picture larger
// than its file could describe is refused.
constexpr uint64_t kGifMaxPixelsPerByte = 4096 * 8 / 3;

} // namespace

int decodeGif(const uint8_t* data, size_t size, Raster& out) {
    MemoryReader reader{data, size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, readFromMemory, &error);
    if (!gif) return kImgBadData;
    int result = kImgBadData;
    if (uint64_t(gif->SWidth) * uint64_t(gif->SHeight) > kMaxPixels ||
        !plausiblePixels(gif->SWidth, gif->SHeight, size, kGifMaxPixelsPerByte)) {
        result = kImgTooLarge;
    } else if (DGifSlurp(gif) == GIF_OK) {
        result = paintFirstFrame(*gif, out);
    }
    DGifCloseFile(gif, &error);
    return result;
}

int encodeGif(const Raster& image, Bytes& out) {
    if (image.components != 1 && image.components != 3) return kImgBadParameters;
    if (image.width > 65535 || image.height > 65535) return kImgTooLarge;
    std::vector<GifColorType> palette;
    std::vector<GifByteType> indexes;
    if (const int result = toIndexes(image, palette, indexes); result != kImgOk) return result;
    Bytes encoded;
    int error = 0;
    GifFileType* gif = EGifOpen(&encoded, writeToMemory, &error);
    if (!gif) return kImgNoMemory;
    ColorMapObject* map = GifMakeMapObject(256, palette.data());
    bool ok = map && EGifPutScreenDesc(gif, image.width, image.height, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < image.height; ++y)
        ok = EGifPutLine(gif, indexes.data() + size_t(y) * size_t(image.width), image.width) ==
             GIF_OK;
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    GifFreeMapObject(map);
    if (!ok) return kImgWriteError;
    out.swap(encoded);
    return kImgOk;
}

} // namespace velkora::img
