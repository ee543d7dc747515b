// The screen grid's layout: about one cell per item, but no cell much
// smaller than the typical item, so that an item falls into a few cells.
#include "ServiceLib/HiddenLineGrid.h"

namespace velkora::hidden {

void ScreenGrid::build(const std::vector<Box2>& boxes) {
    boxes_ = boxes.size();
    columns_ = rows_ = 1;
    if (boxes.empty()) {
        cells_.build(1, 0, [](size_t, auto) {});
        return;
    }
    bounds_ = boxes[0];
    double widths = 0, heights = 0;
    for (const Box2& b : boxes) {
        bounds_ = {std::min(bounds_.x0, b.x0), std::min(bounds_.y0, b.y0),
                   std::max(bounds_.x1, b.x1), std::max(bounds_.y1, b.y1)};
        widths += b.x1 - b.x0;
        heights += b.y1 - b.y0;
    }
    const double n = static_cast<double>(boxes.size());
    const double width = std::max(bounds_.x1 - bounds_.x0, 1e-300);
    const double height = std::max(bounds_.y1 - bounds_.y0, 1e-300);
    // About n square cells, each at least half the mean item size.
    const double side = std::sqrt(width * height / n);
    cellWidth_ = std::max({side, widths / n / 2, width / 4096});
    cellHeight_ = std::max({side, heights / n / 2, height / 4096});
    columns_ = std::clamp(static_cast<int>(std::ceil(width / cellWidth_)), 1, 4096);
    rows_ = std::clamp(static_cast<int>(std::ceil(height / cellHeight_)), 1, 4096);
    cellWidth_ = width / columns_;
    cellHeight_ = height / rows_;

    const size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_);
    cells_.build(cells, boxes.size(), [&](size_t item, auto action) {
        const Box2& b = boxes[item];
        const int c0 = column(b.x0), c1 = column(b.x1);
        for (int r = row(b.y0), r1 = row(b.y1); r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                action(static_cast<size_t>(r) * static_cast<size_t>(columns_) +
                       static_cast<size_t>(c));
    });
}

} // namespace velkora::hidden
