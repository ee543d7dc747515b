#pragma once
// The pieces of an edge picture filed by their ends, so that the piece that
// goes on where a polyline stands is found without looking at the others.
#include "ServiceLib/HiddenLine.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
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
    // there is none. Pieces found used are taken out of their cells, so each
    // is looked at as used once.
    bool next(const Cgm_point& p, const Cgm_edge& like, const std::vector<bool>& used,
              size_t& found, int& end);

    // How many filed ends the searches have looked at so far.
    size_t looked() const { return looked_; }

private:
    using Key = std::array<int64_t, 3>;
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };

    Key key(const Cgm_point& p) const;

    const std::vector<Cgm_edge>& edges_;
    double cell_;
    double tolerance_;
    std::unordered_map<Key, std::vector<size_t>, KeyHash> cells_;
    size_t looked_ = 0;
};

} // namespace velkora::hidden
