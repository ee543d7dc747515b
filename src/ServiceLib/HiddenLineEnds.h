#pragma once
// The pieces of an edge picture filed by their ends, so that the piece that
// goes on where a polyline stands is found without looking at the others.
#include "ServiceLib/HiddenLine.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velkora::hidden {

class EndIndex {
public:
    // Files both ends of every piece in cells at least twice `tolerance`
    // wide and at least 2^-50 of the largest finite coordinate: cell numbers
    // then stay far from the limits of 64-bit integers for any finite
    // coordinate, and ends within the tolerance of a point lie in its cell
    // or the next ones.
    EndIndex(const std::vector<Cgm_edge>& edges, double tolerance);

    // An unused piece of the pen and line type of `like` with an end within
    // the tolerance of p, and which of its ends that is (0: p1); false when
    // there is none. Cells are looked at in order of their offset from p's
    // cell (x, then y, then z, from -1 to 1), their ends in the order filed;
    // pieces found used are taken out of their cells (the last end of the
    // cell takes the place), so each is looked at as used once.
    bool next(const Cgm_point& p, const Cgm_edge& like, const std::vector<bool>& used,
              size_t& found, int& end);

    // The same from end `side` (0: p1) of piece `piece`, whose cell is
    // known without looking it up.
    bool nextFrom(size_t piece, int side, const Cgm_edge& like, const std::vector<bool>& used,
                  size_t& found, int& end);

    // How many filed ends the searches have looked at so far.
    size_t looked() const { return looked_; }

private:
    // A cell's numbers in x, y and z, ordered x first.
    struct Key {
        int64_t x = 0, y = 0, z = 0;
        auto operator<=>(const Key&) const = default;
    };
    static constexpr uint32_t kNone = UINT32_MAX;
    static constexpr size_t kRecent = 4096; // cells met last, recognised before sorting

    static size_t hashOf(const Key& k);
    // The key at the offset of neighbour bit `bit` (see Cell).
    static Key offset(const Key& k, uint32_t bit);
    Key key(const Cgm_point& p) const;
    // The cell of the key, or kNone when no end lies in it.
    uint32_t cellOf(const Key& k) const;
    // Files the ends given the cells met (key and number met, sorted) and
    // endCells_ holding each end's number met.
    void fileCells(std::vector<std::pair<Key, uint32_t>>& met);
    // For each of the keys (in key order), the bits of Cell::neighbours.
    static std::vector<uint32_t> neighboursOf(const std::vector<Key>& keys);
    // The search of next() around p, whose cell is `own` (kNone when no end
    // lies in it).
    bool around(const Cgm_point& p, const Key& k, uint32_t own, const Cgm_edge& like,
                const std::vector<bool>& used, size_t& found, int& end);
    // Looks through one cell; true when it holds the piece sought.
    bool search(uint32_t cell, const Cgm_point& p, const Cgm_edge& like,
                const std::vector<bool>& used, size_t& found, int& end);

    const std::vector<Cgm_edge>& edges_;
    double cell_;
    double tolerance_;
    // A cell holds the pieces items_[start] to items_[start + count - 1];
    // bit 9·(dx+1) + 3·(dy+1) + (dz+1) of `neighbours` is set when the cell
    // at that offset holds ends. Kept together, as a search needs all three.
    struct Cell {
        uint32_t start = 0;
        uint32_t count = 0;
        uint32_t neighbours = 0;
    };
    // Cells in the order the ends are filed.
    std::vector<Key> keys_;
    std::vector<Cell> cells_;
    std::vector<uint32_t> items_;
    std::vector<uint32_t> endCells_; // the cell of end `side` of piece i at 2·i + side
    // Open addressing from a key's hash to its cell.
    std::vector<uint32_t> slots_;
    size_t looked_ = 0;
};

} // namespace velkora::hidden
