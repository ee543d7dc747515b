#pragma once
// Test helper: reads the binary PNM images (P5 grey, P6 colour, 8 bits) that
// independent decoders such as djpeg and ImageMagick write.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace velkora::test {

struct Pnm {
    int width = 0;
    int height = 0;
    int channels = 0; // 1 grey, 3 colour; 0 when the text was no PNM
    std::vector<uint8_t> pixels;

    // Sample c of pixel (x, y).
    int at(int x, int y, int c = 0) const { return pixels[size_t((y * width + x) * channels + c)]; }
};

inline Pnm parsePnm(const std::string& bytes) {
    Pnm image;
    std::istringstream in(bytes);
    std::string magic;
    int maxValue = 0;
    in >> magic >> image.width >> image.height >> maxValue;
    in.get();
    if ((magic != "P5" && magic != "P6") || maxValue != 255 || !in) return {};
    image.channels = magic == "P5" ? 1 : 3;
    image.pixels.resize(size_t(image.width * image.height * image.channels));
    in.read(reinterpret_cast<char*>(image.pixels.data()), std::streamsize(image.pixels.size()));
    if (!in) return {};
    return image;
}

} // namespace velkora::test
