#include "Gdi/GdiRegion.h"

#include <algorithm>

namespace velkora::gdi {
namespace {

bool inside(const std::vector<RECT>& rects, int32_t x, int32_t y) {
    return std::any_of(rects.begin(), rects.end(), [&](const RECT& r) {
        return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
    });
}

bool keeps(int mode, bool inA, bool inB) {
    switch (mode) {
    case RGN_AND:
        return inA && inB;
    case RGN_OR:
        return inA || inB;
    case RGN_XOR:
        return inA != inB;
    case RGN_DIFF:
        return inA && !inB;
    default:
        return inA;
    }
}

void addEdges(const std::vector<RECT>& rects, std::vector<int32_t>& xs, std::vector<int32_t>& ys) {
    for (const RECT& r : rects) {
        xs.push_back(r.left);
        xs.push_back(r.right);
        ys.push_back(r.top);
        ys.push_back(r.bottom);
    }
}

void sortUnique(std::vector<int32_t>& v) {
    std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

} // namespace

Region::Region(const RECT& rect) {
    RECT r{std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
           std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
    if (r.left < r.right && r.top < r.bottom) rects_.push_back(r);
}

// Cuts the plane along every edge of both operands into cells, keeps the
// cells the mode selects, joins cells along each band, then joins bands
// that have the same spans. Regions here hold a handful of rectangles.
Region Region::combine(const Region& a, const Region& b, int mode) {
    std::vector<int32_t> xs, ys;
    addEdges(a.rects_, xs, ys);
    addEdges(b.rects_, xs, ys);
    sortUnique(xs);
    sortUnique(ys);
    Region out;
    std::vector<RECT> previousBand;
    for (size_t j = 0; j + 1 < ys.size(); ++j) {
        std::vector<RECT> band;
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            if (!keeps(mode, inside(a.rects_, xs[i], ys[j]), inside(b.rects_, xs[i], ys[j])))
                continue;
            if (!band.empty() && band.back().right == xs[i])
                band.back().right = xs[i + 1];
            else
                band.push_back({xs[i], ys[j], xs[i + 1], ys[j + 1]});
        }
        const bool sameSpans = !band.empty() && band.size() == previousBand.size() &&
                               std::equal(band.begin(), band.end(), previousBand.begin(),
                                          [](const RECT& p, const RECT& q) {
                                              return p.left == q.left && p.right == q.right;
                                          });
        if (sameSpans) {
            for (size_t k = out.rects_.size() - band.size(); k < out.rects_.size(); ++k)
                out.rects_[k].bottom = ys[j + 1];
        } else {
            out.rects_.insert(out.rects_.end(), band.begin(), band.end());
        }
        previousBand = std::move(band);
    }
    return out;
}

bool Region::contains(int32_t x, int32_t y) const {
    return inside(rects_, x, y);
}

int Region::complexity() const {
    if (rects_.empty()) return NULLREGION;
    return rects_.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT Region::box() const {
    if (rects_.empty()) return {};
    RECT b = rects_.front();
    for (const RECT& r : rects_) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

void Region::offset(int32_t dx, int32_t dy) {
    for (RECT& r : rects_) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

} // namespace velkora::gdi
