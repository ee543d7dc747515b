#pragma once
// A uniform grid over the screen (the xy plane of the eye) that files items
// by their bounding boxes, so that what may overlap a box or a segment is
// found without looking at everything. Each cell lists its items in the
// order they were given.
#include "ServiceLib/HiddenLineCells.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

namespace velkora::hidden {

struct Box2 {
    double x0 = 0;
    double y0 = 0;
    double x1 = 0;
    double y1 = 0;

    bool overlaps(const Box2& o) const {
        return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1;
    }
};

class ScreenGrid {
public:
    void build(const std::vector<Box2>& boxes);

    // Calls visit(cellItems) for every cell the box touches.
    template <class Visit> void forEachCell(const Box2& box, Visit visit) const {
        if (boxes_ == 0 || !box.overlaps(bounds_)) return;
        const int c0 = column(box.x0), c1 = column(box.x1);
        for (int r = row(box.y0), r1 = row(box.y1); r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                visit(cell(r, c));
    }

    // Calls visit(cellItems) for every cell the segment from (ax, ay) to
    // (bx, by), widened by `margin`, passes.
    template <class Visit>
    void forEachCell(double ax, double ay, double bx, double by, double margin, Visit visit) const {
        const Box2 box{std::min(ax, bx) - margin, std::min(ay, by) - margin,
                       std::max(ax, bx) + margin, std::max(ay, by) + margin};
        if (boxes_ == 0 || !box.overlaps(bounds_)) return;
        const double dy = by - ay;
        for (int r = row(box.y0), r1 = row(box.y1); r <= r1; ++r) {
            // The stretch of the segment within the row's band.
            double xa = box.x0, xb = box.x1;
            if (std::fabs(dy) > 0) {
                const double ya = bounds_.y0 + r * cellHeight_ - margin;
                const double yb = ya + cellHeight_ + 2 * margin;
                const double ta = std::clamp((ya - ay) / dy, 0.0, 1.0);
                const double tb = std::clamp((yb - ay) / dy, 0.0, 1.0);
                const double pa = ax + (bx - ax) * ta, pb = ax + (bx - ax) * tb;
                xa = std::min(pa, pb) - margin;
                xb = std::max(pa, pb) + margin;
            }
            for (int c = column(xa), c1 = column(xb); c <= c1; ++c)
                visit(cell(r, c));
        }
    }

private:
    int column(double x) const { return index(x, bounds_.x0, cellWidth_, columns_); }
    int row(double y) const { return index(y, bounds_.y0, cellHeight_, rows_); }
    static int index(double value, double origin, double size, int count) {
        const double i = std::floor((value - origin) / size);
        if (std::isnan(i)) return 0;
        return static_cast<int>(std::clamp(i, 0.0, static_cast<double>(count - 1)));
    }
    std::span<const uint32_t> cell(int r, int c) const {
        const size_t i =
            static_cast<size_t>(r) * static_cast<size_t>(columns_) + static_cast<size_t>(c);
        return cells_.items(i);
    }

    Box2 bounds_;
    double cellWidth_ = 1;
    double cellHeight_ = 1;
    int columns_ = 1;
    int rows_ = 1;
    size_t boxes_ = 0;
    CellLists cells_;
};

} // namespace velkora::hidden
