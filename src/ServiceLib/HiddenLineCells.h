#pragma once
// Items filed in the cells of a grid, the items of each cell side by side in
// the order they were given: a count per cell, their running sum as each
// cell's start, then the items. The screen and the space grids share it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace velkora::hidden {

class CellLists {
public:
    // Files items 0 to count - 1 in `cells` cells; coveredCells(item, action)
    // calls action(cellIndex) for every cell the item covers.
    template <class CoveredCells>
    void build(size_t cells, size_t count, CoveredCells coveredCells) {
        starts_.assign(cells + 1, 0);
        for (size_t item = 0; item < count; ++item)
            coveredCells(item, [&](size_t cell) { ++starts_[cell + 1]; });
        for (size_t cell = 0; cell < cells; ++cell)
            starts_[cell + 1] += starts_[cell];
        items_.resize(starts_[cells]);
        std::vector<uint32_t> fill(starts_.begin(), starts_.end() - 1);
        for (size_t item = 0; item < count; ++item)
            coveredCells(item,
                         [&](size_t cell) { items_[fill[cell]++] = static_cast<uint32_t>(item); });
    }

    bool empty() const { return starts_.empty(); }
    std::span<const uint32_t> items(size_t cell) const {
        return {items_.data() + starts_[cell], items_.data() + starts_[cell + 1]};
    }

private:
    std::vector<uint32_t> starts_; // per cell, then the end
    std::vector<uint32_t> items_;
};

} // namespace velkora::hidden
