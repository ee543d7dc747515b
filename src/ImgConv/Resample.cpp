#include "ImgConv/Resample.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velkora::img {
namespace {

constexpr double kLobes = 3.0;

double lanczos(double x) {
    x = std::fabs(x);
    if (x < 1e-9) return 1.0;
    if (x >= kLobes) return 0.0;
    const double px = std::numbers::pi * x;
    return kLobes * std::sin(px) * std::sin(px / kLobes) / (px * px);
}

// For each target position: the first source index and the weights of the
// source pixels from there, summing to one.
struct Taps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<float> weights; // `width` per target position
    int width = 0;
};

Taps makeTaps(int sourceSize, int targetSize) {
    const double scale = double(targetSize) / sourceSize;
    const double stretch = scale < 1.0 ? 1.0 / scale : 1.0; // filter widening
    const double support = kLobes * stretch;
    Taps taps;
    taps.width = int(std::ceil(support * 2)) + 1;
    taps.first.resize(size_t(targetSize));
    taps.count.resize(size_t(targetSize));
    taps.weights.assign(size_t(targetSize) * size_t(taps.width), 0.0f);
    for (int t = 0; t < targetSize; ++t) {
        const double centre = (t + 0.5) / scale - 0.5;
        const int first = std::max(0, int(std::ceil(centre - support)));
        const int last = std::min(sourceSize - 1, int(std::floor(centre + support)));
        const int count = std::min(last - first + 1, taps.width);
        float* w = &taps.weights[size_t(t) * size_t(taps.width)];
        double sum = 0;
        for (int i = 0; i < count; ++i)
            sum += w[i] = float(lanczos((first + i - centre) / stretch));
        for (int i = 0; i < count; ++i)
            w[i] = float(w[i] / sum);
        taps.first[size_t(t)] = first;
        taps.count[size_t(t)] = count;
    }
    return taps;
}

uint8_t toSample(float value) {
    return uint8_t(std::clamp(int(std::lround(value)), 0, 255));
}

} // namespace

Raster resample(const Raster& source, int width, int height) {
    const int channels = source.components;
    const Taps across = makeTaps(source.width, width);
    const Taps down = makeTaps(source.height, height);

    // Rows first: every source row shrunk (or stretched) to the new width.
    std::vector<float> rows(size_t(width) * size_t(channels) * size_t(source.height));
    for (int y = 0; y < source.height; ++y) {
        const uint8_t* in = source.row(y);
        float* out = &rows[size_t(y) * size_t(width) * size_t(channels)];
        for (int x = 0; x < width; ++x) {
            const float* w = &across.weights[size_t(x) * size_t(across.width)];
            const uint8_t* pixel = in + size_t(across.first[size_t(x)]) * size_t(channels);
            for (int c = 0; c < channels; ++c) {
                float sum = 0;
                for (int i = 0; i < across.count[size_t(x)]; ++i)
                    sum += w[i] * pixel[i * channels + c];
                out[x * channels + c] = sum;
            }
        }
    }

    // Then columns, a whole target row at a time.
    Raster target{width, height, channels, source.dpiX, source.dpiY, {}};
    target.pixels.resize(target.stride() * size_t(height));
    const size_t rowLength = size_t(width) * size_t(channels);
    std::vector<float> sum(rowLength);
    for (int y = 0; y < height; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        const float* w = &down.weights[size_t(y) * size_t(down.width)];
        for (int i = 0; i < down.count[size_t(y)]; ++i) {
            const float* in = &rows[size_t(down.first[size_t(y)] + i) * rowLength];
            const float weight = w[i];
            for (size_t k = 0; k < rowLength; ++k)
                sum[k] += weight * in[k];
        }
        uint8_t* out = target.row(y);
        for (size_t k = 0; k < rowLength; ++k)
            out[k] = toSample(sum[k]);
    }
    return target;
}

} // namespace velkora::img
