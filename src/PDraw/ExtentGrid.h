#pragma once
// The device extents of a drawing state's objects filed in a uniform grid,
// so that a hit test looks only at the objects whose extents may meet its
// rectangle.
#include "velkora/GdiBasicTypes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace velkora::draw {

// An object's place in the object table and its device extents; `always`
// marks one to test wherever the rectangle lies (its extents are not
// usable, and only the full test can tell).
struct FiledExtents {
    int32_t object = 0;
    double min[2] = {0, 0};
    double max[2] = {0, 0};
    bool always = false;
};

class ExtentGrid {
public:
    // Files the objects (in table order) over about one cell each, on the area of their
    // extents within `device` and one device size around it (extents beyond
    // reach the border cells). An object over very many cells, or with a
    // coordinate that is not a number, is kept aside and offered to every
    // search.
    void build(std::span<const FiledExtents> objects, const double deviceMin[2],
               const double deviceMax[2]);
    // The objects whose extents meet the rectangle (bounds included), and
    // those kept aside, in ascending order, each once.
    void candidates(const gdi::RECT& r, std::vector<FiledExtents>& out) const;

private:
    int column(double x) const;
    int row(double y) const;

    double origin_[2] = {0, 0};
    double cell_[2] = {1, 1};
    int columns_ = 1;
    int rows_ = 1;
    // Cell c holds items_[starts_[c]] to items_[starts_[c + 1]] - 1, in
    // ascending order; cells run row by row.
    std::vector<uint32_t> starts_ = {0, 0};
    std::vector<FiledExtents> items_;
    std::vector<FiledExtents> everywhere_;
};

} // namespace velkora::draw
