#include "PPrint/EncodedImage.h"

#include <cstring>

namespace velkora::pprint {
namespace {

uint32_t bigEndian32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

int bigEndian16(const unsigned char* p) {
    return p[0] << 8 | p[1];
}

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool isStartOfFrame(unsigned char marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

} // namespace

bool readJpegInfo(const std::vector<unsigned char>& data, EncodedImageInfo& info) {
    const size_t n = data.size();
    if (n < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
    size_t at = 2;
    while (at + 4 <= n) {
        if (data[at] != 0xFF) return false;
        const unsigned char marker = data[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        const size_t length = static_cast<size_t>(bigEndian16(&data[at + 2]));
        if (length < 2 || at + 2 + length > n) return false;
        if (isStartOfFrame(marker)) {
            if (length < 8) return false;
            const unsigned char* frame = &data[at + 4];
            info.bitsPerComponent = frame[0];
            info.height = bigEndian16(frame + 1);
            info.width = bigEndian16(frame + 3);
            info.components = frame[5];
            return info.width > 0 && info.height > 0 &&
                   (info.components == 1 || info.components == 3 || info.components == 4);
        }
        at += 2 + length;
    }
    return false;
}

bool readPngInfo(const std::vector<unsigned char>& data, EncodedImageInfo& info) {
    if (data.size() < 33 || std::memcmp(data.data(), kPngSignature, 8) != 0 ||
        std::memcmp(&data[12], "IHDR", 4) != 0)
        return false;
    const unsigned char* header = &data[16];
    info.width = static_cast<int>(bigEndian32(header));
    info.height = static_cast<int>(bigEndian32(header + 4));
    info.bitsPerComponent = header[8];
    const int colourType = header[9];
    const int interlace = header[12];
    info.components = colourType == 0 ? 1 : colourType == 2 ? 3 : 0;
    return info.width > 0 && info.height > 0 && info.bitsPerComponent == 8 &&
           info.components != 0 && interlace == 0;
}

std::string pngImageData(const std::vector<unsigned char>& data) {
    std::string out;
    size_t at = 8;
    while (at + 12 <= data.size()) {
        const uint32_t length = bigEndian32(&data[at]);
        if (length > 0x7FFFFFFFu || at + 12 + length > data.size()) break;
        const unsigned char* type = &data[at + 4];
        if (std::memcmp(type, "IEND", 4) == 0) break;
        if (std::memcmp(type, "IDAT", 4) == 0)
            out.append(reinterpret_cast<const char*>(&data[at + 8]), length);
        at += 12 + length;
    }
    return out;
}

} // namespace velkora::pprint
