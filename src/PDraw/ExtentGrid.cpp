// A uniform grid of device extents, stored cell by cell in one array.
#include "PDraw/ExtentGrid.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace velkora::draw {
namespace {

// Columns or rows at most, and the cells one object may take before it is
// kept aside.
constexpr int kMaxSide = 2048;
constexpr long kMaxCellsPerObject = 64;

bool usable(const FiledExtents& e) {
    return !e.always && !std::isnan(e.min[0]) && !std::isnan(e.min[1]) && !std::isnan(e.max[0]) &&
           !std::isnan(e.max[1]);
}

// The cell of v on an axis of `count` cells of `size` from `origin`; values
// beyond fall into the first or the last.
int cellOf(double v, double origin, double size, int count) {
    const double t = std::floor((v - origin) / size);
    if (!(t >= 0)) return 0;
    return t >= count ? count - 1 : static_cast<int>(t);
}

// The test of extents against the rectangle that the full hit test makes
// first.
bool meets(const FiledExtents& e, const gdi::RECT& r) {
    return !(e.min[0] > r.right || r.left > e.max[0] || e.min[1] > r.bottom || r.top > e.max[1]);
}

bool filedBefore(const FiledExtents& a, const FiledExtents& b) {
    return a.object < b.object;
}

} // namespace

int ExtentGrid::column(double x) const {
    return cellOf(x, origin_[0], cell_[0], columns_);
}

int ExtentGrid::row(double y) const {
    return cellOf(y, origin_[1], cell_[1], rows_);
}

void ExtentGrid::build(std::span<const FiledExtents> objects, const double deviceMin[2],
                       const double deviceMax[2]) {
    // The area: the extents' union within reach of the device.
    double low[2] = {INFINITY, INFINITY}, high[2] = {-INFINITY, -INFINITY};
    long filed = 0;
    for (const FiledExtents& e : objects) {
        if (!usable(e)) continue;
        ++filed;
        for (int k = 0; k < 2; ++k) {
            low[k] = std::min(low[k], e.min[k]);
            high[k] = std::max(high[k], e.max[k]);
        }
    }
    double span[2];
    for (int k = 0; k < 2; ++k) {
        const double reach = std::max(deviceMax[k] - deviceMin[k], 1.0);
        low[k] = std::max(low[k], deviceMin[k] - reach);
        high[k] = std::min(high[k], deviceMax[k] + reach);
        if (!(low[k] < high[k])) high[k] = low[k] = std::isfinite(low[k]) ? low[k] : deviceMin[k];
        span[k] = std::max(high[k] - low[k], 1.0);
        origin_[k] = low[k];
    }
    // About one cell per object, as near square as the area allows.
    const double perColumn =
        std::sqrt(static_cast<double>(std::max(filed, 1L)) * span[0] / span[1]);
    columns_ = std::clamp(static_cast<int>(std::lround(perColumn)), 1, kMaxSide);
    rows_ =
        std::clamp(static_cast<int>((std::max(filed, 1L) + columns_ - 1) / columns_), 1, kMaxSide);
    cell_[0] = span[0] / columns_;
    cell_[1] = span[1] / rows_;

    // Counted, then filed in table order, so each cell lists ascending.
    const auto cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    starts_.assign(cells + 1, 0);
    everywhere_.clear();
    std::vector<bool> inCells(objects.size(), false);
    const auto eachCell = [&](const FiledExtents& e, auto&& visit) {
        for (int r = row(e.min[1]), lastRow = row(e.max[1]); r <= lastRow; ++r)
            for (int c = column(e.min[0]), lastColumn = column(e.max[0]); c <= lastColumn; ++c)
                visit(static_cast<size_t>(r) * static_cast<size_t>(columns_) +
                      static_cast<size_t>(c));
    };
    for (size_t i = 0; i < objects.size(); ++i) {
        const FiledExtents& e = objects[i];
        const long taken = usable(e) ? static_cast<long>(column(e.max[0]) - column(e.min[0]) + 1) *
                                           (row(e.max[1]) - row(e.min[1]) + 1)
                                     : 0;
        inCells[i] = taken > 0 && taken <= kMaxCellsPerObject;
        if (inCells[i])
            eachCell(e, [&](size_t cell) { ++starts_[cell + 1]; });
        else
            everywhere_.push_back(e);
    }
    for (size_t c = 0; c < cells; ++c)
        starts_[c + 1] += starts_[c];
    items_.resize(starts_[cells]);
    std::vector<uint32_t> next(starts_.begin(), starts_.end() - 1);
    for (size_t i = 0; i < objects.size(); ++i)
        if (inCells[i])
            eachCell(objects[i], [&](size_t cell) { items_[next[cell]++] = objects[i]; });
}

void ExtentGrid::candidates(const gdi::RECT& r, std::vector<FiledExtents>& out) const {
    out.clear();
    const int firstColumn = column(r.left), lastColumn = column(r.right);
    const int firstRow = row(r.top), lastRow = row(r.bottom);
    for (int row = firstRow; row <= lastRow; ++row)
        for (int c = firstColumn; c <= lastColumn; ++c) {
            const size_t cell =
                static_cast<size_t>(row) * static_cast<size_t>(columns_) + static_cast<size_t>(c);
            for (uint32_t i = starts_[cell]; i < starts_[cell + 1]; ++i)
                if (meets(items_[i], r)) out.push_back(items_[i]);
        }
    // One cell lists each object once, in order.
    if (firstColumn != lastColumn || firstRow != lastRow) {
        std::sort(out.begin(), out.end(), filedBefore);
        out.erase(std::unique(out.begin(), out.end(),
                              [](const FiledExtents& a, const FiledExtents& b) {
                                  return a.object == b.object;
                              }),
                  out.end());
    }
    const auto filedEnd = static_cast<std::ptrdiff_t>(out.size());
    out.insert(out.end(), everywhere_.begin(), everywhere_.end());
    std::inplace_merge(out.begin(), out.begin() + filedEnd, out.end(), filedBefore);
}

} // namespace velkora::draw
