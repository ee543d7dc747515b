// The ends of an edge picture's pieces filed in a hashed grid: cells kept
// in flat arrays, each knowing which of the 26 around it hold ends, so that
// a search looks up only the cells that hold something.
#include "ServiceLib/HiddenLineEnds.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

namespace velkora::hidden {
namespace {

constexpr uint32_t kSelf = 13; // the bit of offset (0, 0, 0)

double cellSize(const std::vector<Cgm_edge>& edges, double tolerance) {
    double largest = 0;
    for (const Cgm_edge& e : edges)
        for (const Cgm_point* p : {&e.p1, &e.p2})
            for (double v : p->xyz)
                if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
    const double cell =
        std::max({2 * tolerance, std::ldexp(largest, -50), std::numeric_limits<double>::min()});
    return std::isnan(cell) ? std::numeric_limits<double>::min() : cell;
}

} // namespace

size_t EndIndex::hashOf(const Key& k) {
    // Unsigned arithmetic: the mixing wraps instead of overflowing.
    uint64_t h = 0;
    for (int64_t c : {k.x, k.y, k.z})
        h = (h ^ static_cast<uint64_t>(c)) * 0x9E3779B97F4A7C15u;
    return static_cast<size_t>(h ^ (h >> 29));
}

EndIndex::Key EndIndex::offset(const Key& k, uint32_t bit) {
    return {k.x + static_cast<int64_t>(bit / 9) - 1, k.y + static_cast<int64_t>(bit / 3 % 3) - 1,
            k.z + static_cast<int64_t>(bit % 3) - 1};
}

EndIndex::EndIndex(const std::vector<Cgm_edge>& edges, double tolerance)
    : edges_(edges), cell_(cellSize(edges, tolerance)), tolerance_(tolerance) {
    // Each end's cell numbered as it is met, in filing order (piece by piece,
    // p1 first). Ends meet again soon after where pieces join: a small table
    // of the cells met last gives them the number met, so that the sort that
    // follows has about one entry a cell rather than one an end.
    struct Met {
        Key key;
        uint32_t number = kNone;
    };
    std::vector<Met> recent(kRecent);
    std::vector<std::pair<Key, uint32_t>> met;
    met.reserve(2 * edges.size()); // what is not met is never touched
    endCells_.resize(2 * edges.size());
    for (size_t end = 0; end < endCells_.size(); ++end) {
        const Key k = key(end % 2 == 0 ? edges[end / 2].p1 : edges[end / 2].p2);
        Met& last = recent[hashOf(k) & (kRecent - 1)];
        if (last.number == kNone || last.key != k) {
            last = {k, static_cast<uint32_t>(met.size())};
            met.emplace_back(k, last.number);
        }
        endCells_[end] = last.number;
    }
    std::sort(met.begin(), met.end());
    fileCells(met);
}

void EndIndex::fileCells(std::vector<std::pair<Key, uint32_t>>& met) {
    // The cells in key order, for the sweeps that find their neighbours.
    std::vector<Key> sorted;
    std::vector<uint32_t> sortedOfMet(met.size());
    for (size_t at = 0; at < met.size(); ++at) {
        if (at == 0 || met[at].first != met[at - 1].first) sorted.push_back(met[at].first);
        sortedOfMet[met[at].second] = static_cast<uint32_t>(sorted.size() - 1);
    }
    met = {};
    const std::vector<uint32_t> neighbours = neighboursOf(sorted);
    // Then numbered in the order the ends come in: a walk from piece to
    // piece meets cells near each other in that order.
    std::vector<uint32_t> cellOfSorted(sorted.size(), kNone);
    keys_.reserve(sorted.size());
    cells_.resize(sorted.size());
    constexpr size_t kAhead = 16; // ends whose cells are fetched ahead of their turn
    for (size_t end = 0; end < endCells_.size(); ++end) {
        if (end + kAhead < endCells_.size())
            __builtin_prefetch(&cellOfSorted[sortedOfMet[endCells_[end + kAhead]]]);
        const uint32_t inOrder = sortedOfMet[endCells_[end]];
        uint32_t& cell = cellOfSorted[inOrder];
        if (cell == kNone) {
            cell = static_cast<uint32_t>(keys_.size());
            keys_.push_back(sorted[inOrder]);
            cells_[cell].neighbours = neighbours[inOrder];
        }
        endCells_[end] = cell;
        ++cells_[cell].count;
    }
    uint32_t start = 0;
    for (Cell& cell : cells_) {
        cell.start = start;
        start += cell.count;
        cell.count = 0; // counted again as the ends are filed
    }
    items_.resize(endCells_.size());
    for (size_t end = 0; end < endCells_.size(); ++end) {
        Cell& cell = cells_[endCells_[end]];
        items_[cell.start + cell.count++] = static_cast<uint32_t>(end / 2);
    }
    size_t size = 2;
    while (size < 2 * keys_.size())
        size *= 2;
    slots_.assign(size, kNone);
    for (uint32_t c = 0; c < keys_.size(); ++c) {
        size_t slot = hashOf(keys_[c]) & (size - 1);
        while (slots_[slot] != kNone)
            slot = (slot + 1) & (size - 1);
        slots_[slot] = c;
    }
}

// Cells come in runs of one x (key order), and the cells at x - 1 and x + 1
// are in the runs before and after it when those have that x. For each
// offset in x and y, a sweep through a run with a second position that
// walks ahead through the run at that offset to the first key at the
// offset (z - 1), and from there to the next two. A cell with no run beside
// it and no cell next to it in y within its run skips the sweeps: it is
// its only neighbour.
std::vector<uint32_t> EndIndex::neighboursOf(const std::vector<Key>& keys) {
    const size_t n = keys.size();
    std::vector<uint32_t> neighbours(n, 0);
    size_t before = 0; // the run before this one
    for (size_t run = 0, end = 0; run < n; before = run, run = end) {
        end = run + 1;
        while (end < n && keys[end].x == keys[run].x)
            ++end;
        size_t after = end;
        while (after < n && keys[after].x == keys[end].x)
            ++after;
        const int64_t x = keys[run].x;
        const std::pair<size_t, size_t> runs[3] = {
            before < run && keys[before].x == x - 1 ? std::pair{before, run} : std::pair{run, run},
            {run, end},
            end < n && keys[end].x == x + 1 ? std::pair{end, after} : std::pair{end, end}};
        const bool besideInX = runs[0].first < runs[0].second || runs[2].first < runs[2].second;
        size_t ahead[9];
        for (uint32_t xy = 0; xy < 9; ++xy)
            ahead[xy] = runs[xy / 3].first;
        for (size_t c = run; c < end; ++c) {
            const Key& k = keys[c];
            if (!besideInX && (c == run || keys[c - 1].y < k.y - 1) &&
                (c + 1 == end || keys[c + 1].y > k.y + 1)) {
                neighbours[c] = 1u << kSelf;
                continue;
            }
            for (uint32_t xy = 0; xy < 9; ++xy) {
                const size_t last = runs[xy / 3].second;
                size_t at = ahead[xy];
                for (uint32_t dz = 0; dz < 3; ++dz) {
                    const uint32_t bit = 3 * xy + dz;
                    const Key sought = offset(k, bit);
                    while (at < last && keys[at] < sought)
                        ++at;
                    if (dz == 0) ahead[xy] = at;
                    if (at < last && keys[at] == sought) neighbours[c] |= 1u << bit;
                }
            }
        }
    }
    return neighbours;
}

uint32_t EndIndex::cellOf(const Key& k) const {
    for (size_t slot = hashOf(k) & (slots_.size() - 1);; slot = (slot + 1) & (slots_.size() - 1))
        if (slots_[slot] == kNone || keys_[slots_[slot]] == k) return slots_[slot];
}

bool EndIndex::next(const Cgm_point& p, const Cgm_edge& like, const std::vector<bool>& used,
                    size_t& found, int& end) {
    const Key k = key(p);
    return around(p, k, cellOf(k), like, used, found, end);
}

bool EndIndex::nextFrom(size_t piece, int side, const Cgm_edge& like, const std::vector<bool>& used,
                        size_t& found, int& end) {
    const Cgm_point& p = side == 0 ? edges_[piece].p1 : edges_[piece].p2;
    const uint32_t own = endCells_[2 * piece + static_cast<size_t>(side)];
    return around(p, keys_[own], own, like, used, found, end);
}

bool EndIndex::around(const Cgm_point& p, const Key& k, uint32_t own, const Cgm_edge& like,
                      const std::vector<bool>& used, size_t& found, int& end) {
    // A point where no end lies: each cell around it looked up.
    uint32_t cells = own == kNone ? (1u << 27) - 1 : cells_[own].neighbours;
    while (cells) {
        const auto bit = static_cast<uint32_t>(std::countr_zero(cells));
        cells &= cells - 1;
        const uint32_t cell = bit == kSelf && own != kNone ? own : cellOf(offset(k, bit));
        if (cell != kNone && search(cell, p, like, used, found, end)) return true;
    }
    return false;
}

bool EndIndex::search(uint32_t cell, const Cgm_point& p, const Cgm_edge& like,
                      const std::vector<bool>& used, size_t& found, int& end) {
    uint32_t* items = items_.data() + cells_[cell].start;
    uint32_t& count = cells_[cell].count;
    for (uint32_t at = 0; at < count;) {
        ++looked_;
        const uint32_t i = items[at];
        if (used[i]) {
            items[at] = items[--count];
            continue;
        }
        ++at;
        const Cgm_edge& e = edges_[i];
        if (e.pen != like.pen || e.linetype != like.linetype) continue;
        for (int side = 0; side < 2; ++side)
            if (gm_distance(side == 0 ? e.p1 : e.p2, p) <= tolerance_) {
                found = i;
                end = side;
                return true;
            }
    }
    return false;
}

// Cell numbers: below 2^50 in size for finite coordinates (see cellSize);
// coordinates that are not finite go to cell 0, where no end lies within
// the tolerance of them.
EndIndex::Key EndIndex::key(const Cgm_point& p) const {
    int64_t k[3];
    for (int i = 0; i < 3; ++i) {
        const double c = std::floor(p.xyz[i] / cell_);
        k[i] = std::isfinite(c) ? static_cast<int64_t>(c) : 0;
    }
    return {k[0], k[1], k[2]};
}

} // namespace velkora::hidden
