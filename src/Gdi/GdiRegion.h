#pragma once
// An area of the plane made of non-overlapping rectangles (left and top
// inside, right and bottom outside), as regions and clip areas need.
#include "Gdi/GdiTypes.h"

#include <vector>

namespace velkora::gdi {

class Region {
public:
    Region() = default;
    explicit Region(const RECT& rect);

    // Combines a and b with RGN_AND, RGN_OR, RGN_XOR or RGN_DIFF (RGN_COPY
    // gives a). The result is in a canonical form: equal areas compare equal.
    static Region combine(const Region& a, const Region& b, int mode);

    bool empty() const { return rects_.empty(); }
    bool contains(int32_t x, int32_t y) const;
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int complexity() const;
    // The smallest rectangle holding the area (all zero when empty).
    RECT box() const;
    void offset(int32_t dx, int32_t dy);
    const std::vector<RECT>& rects() const { return rects_; }

    friend bool operator==(const Region&, const Region&) = default;

private:
    std::vector<RECT> rects_;
};

} // namespace velkora::gdi
