#include "Gdi/ThinLines.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace velkora::gdi {

// The pixels painted: from (left, top) up to, not including, (right, bottom).
struct ThinLinePainter::Box {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
};

namespace {

// The length of [t - h, t + h] inside [0, 1].
double overlap(double t, double h) {
    return std::clamp(t + h, 0.0, 1.0) - std::clamp(t - h, 0.0, 1.0);
}

// An antiderivative of overlap() in t.
double overlapIntegral(double t, double h) {
    const auto ramp = [](double x) { return x <= 0 ? 0 : x <= 1 ? x * x / 2 : x - 0.5; };
    return ramp(t + h) - ramp(t - h);
}

// `v` rounded down (up) and held inside [low, high].
int32_t floorIn(double v, int32_t low, int32_t high) {
    return static_cast<int32_t>(std::clamp(std::floor(v), double(low), double(high)));
}
int32_t ceilIn(double v, int32_t low, int32_t high) {
    return static_cast<int32_t>(std::clamp(std::ceil(v), double(low), double(high)));
}

// One channel of the pen laid over `d` by m / 255, rounded as pixman does.
uint32_t blend(uint32_t s, uint32_t d, uint32_t m) {
    const uint32_t t = s * m + d * (255 - m) + 0x80;
    return (t + (t >> 8)) >> 8;
}

} // namespace

void ThinLinePainter::add(const Box& box, int32_t x, int32_t y, double area) {
    const size_t row = static_cast<size_t>(y - box.top);
    area_[row * static_cast<size_t>(box.width()) + static_cast<size_t>(x - box.left)] +=
        static_cast<float>(area);
    rowStart_[row] = std::min(rowStart_[row], x);
    rowEnd_[row] = std::max(rowEnd_[row], x + 1);
}

// Adds the area of each pixel the band of the segment covers: column by
// column along its major axis (u), the band's extent across it (v) moving
// linearly over the column, integrated exactly.
void ThinLinePainter::addSegment(const Box& box, DevicePoint a, DevicePoint b, double penWidth) {
    const bool steep = std::abs(b.y - a.y) > std::abs(b.x - a.x);
    double u0 = steep ? a.y : a.x, v0 = steep ? a.x : a.y;
    double u1 = steep ? b.y : b.x, v1 = steep ? b.x : b.y;
    if (u0 == u1) return; // no length: a butt-capped stroke paints nothing
    if (u0 > u1) {
        std::swap(u0, u1);
        std::swap(v0, v1);
    }
    const double slope = (v1 - v0) / (u1 - u0);
    const double half = penWidth / 2 * std::sqrt(1 + slope * slope);
    const int32_t uLow = steep ? box.top : box.left, uHigh = steep ? box.bottom : box.right;
    const int32_t vLow = steep ? box.left : box.top, vHigh = steep ? box.right : box.bottom;
    for (int32_t i = floorIn(u0, uLow, uHigh), last = ceilIn(u1, uLow, uHigh); i < last; ++i) {
        const double lo = std::max(u0, double(i)), hi = std::min(u1, double(i + 1));
        if (hi <= lo) continue;
        const double ta = v0 + (lo - u0) * slope, tb = v0 + (hi - u0) * slope;
        const bool level = std::abs(tb - ta) < 1e-9;
        const double scale = level ? hi - lo : (hi - lo) / (tb - ta);
        for (int32_t j = floorIn(std::min(ta, tb) - half, vLow, vHigh),
                     end = ceilIn(std::max(ta, tb) + half, vLow, vHigh);
             j < end; ++j) {
            const double area =
                scale * (level ? overlap(ta - j, half)
                               : overlapIntegral(tb - j, half) - overlapIntegral(ta - j, half));
            if (steep)
                add(box, j, i, area);
            else
                add(box, i, j, area);
        }
    }
}

// Lays the pen on the covered pixels of the rows of `r`.
void ThinLinePainter::layOn(const Box& box, const RECT& r, COLORREF colour,
                            const PixelImage& image) const {
    const uint32_t red = GetRValue(colour), green = GetGValue(colour), blue = GetBValue(colour);
    for (int32_t y = r.top; y < r.bottom; ++y) {
        const size_t row = static_cast<size_t>(y - box.top);
        const float* area = area_.data() + row * static_cast<size_t>(box.width());
        auto* pixel = reinterpret_cast<uint32_t*>(image.data + y * image.stride);
        for (int32_t x = std::max(r.left, rowStart_[row]), end = std::min(r.right, rowEnd_[row]);
             x < end; ++x) {
            const float a = area[x - box.left];
            if (a <= 0) continue;
            const uint32_t m = a >= 1 ? 255 : static_cast<uint32_t>(a * 255 + 0.5f);
            const uint32_t d = pixel[x];
            pixel[x] = (d & 0xFF000000u) | blend(red, (d >> 16) & 0xFF, m) << 16 |
                       blend(green, (d >> 8) & 0xFF, m) << 8 | blend(blue, d & 0xFF, m);
        }
    }
}

bool ThinLinePainter::paint(std::span<const std::vector<DevicePoint>> polylines, double penWidth,
                            COLORREF colour, const Region* clip, const PixelImage& image) {
    double minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY, length = 0;
    for (const std::vector<DevicePoint>& line : polylines)
        for (size_t i = 0; i < line.size(); ++i) {
            const DevicePoint p = line[i];
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
            if (i > 0) length += std::abs(p.x - line[i - 1].x) + std::abs(p.y - line[i - 1].y);
        }
    Box box;
    box.left = floorIn(minX - penWidth, 0, image.width);
    box.right = ceilIn(maxX + penWidth, 0, image.width);
    box.top = floorIn(minY - penWidth, 0, image.height);
    box.bottom = ceilIn(maxY + penWidth, 0, image.height);
    if (box.width() <= 0 || box.height() <= 0) return true; // all outside the image
    const double pixels = double(box.width()) * box.height();
    if (pixels > 4096 + 64 * length * (penWidth + 2)) return false;
    if (area_.size() < pixels) area_.resize(static_cast<size_t>(pixels), 0.0f);
    rowStart_.assign(static_cast<size_t>(box.height()), INT32_MAX);
    rowEnd_.assign(static_cast<size_t>(box.height()), INT32_MIN);
    for (const std::vector<DevicePoint>& line : polylines)
        for (size_t i = 1; i < line.size(); ++i)
            addSegment(box, line[i - 1], line[i], penWidth);
    if (!clip) {
        layOn(box, {box.left, box.top, box.right, box.bottom}, colour, image);
    } else {
        const Region inside =
            Region::combine(*clip, Region({box.left, box.top, box.right, box.bottom}), RGN_AND);
        for (const RECT& r : inside.rects())
            layOn(box, r, colour, image);
    }
    // Back to zero for the next call.
    for (size_t row = 0; row < rowStart_.size(); ++row)
        if (rowStart_[row] < rowEnd_[row]) {
            float* area = area_.data() + row * static_cast<size_t>(box.width());
            std::fill(area + (rowStart_[row] - box.left), area + (rowEnd_[row] - box.left), 0.0f);
        }
    return true;
}

} // namespace velkora::gdi
