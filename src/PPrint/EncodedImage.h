#pragma once
// What a PDF image object needs to know of encoded JPEG and PNG data: the
// size and colour layout actually encoded, and a PNG's compressed pixels.
#include <cstdint>
#include <string>
#include <vector>

namespace velkora::pprint {

struct EncodedImageInfo {
    int width = 0;
    int height = 0;
    int bitsPerComponent = 8;
    int components = 0; // 1 grey, 3 RGB, 4 CMYK (JPEG only)
};

// Reads the JPEG frame header. False when the data holds none.
bool readJpegInfo(const std::vector<unsigned char>& data, EncodedImageInfo& info);

// Reads the PNG header. False unless the data is a PNG that a PDF reader can
// take as it is: 8 bits per component, grey or RGB, not interlaced.
bool readPngInfo(const std::vector<unsigned char>& data, EncodedImageInfo& info);

// The payloads of a PNG's IDAT chunks in order: the zlib stream of its
// filtered rows. The walk stops at IEND, at a length above 2^31 - 1, or at
// a chunk that would run past the end of the data.
std::string pngImageData(const std::vector<unsigned char>& data);

} // namespace velkora::pprint
