#pragma once
// Where the lines of an axis grid go and what their labels read, apart
// from any drawing.
//
// The steps text (the override when not empty) is a list separated by ";".
// With one entry it is a step added repeatedly from the start of the range
// (the start drawn first); with more, each entry is a grid value. An
// entry's digits after its decimal point ("." or ",") give its label's
// decimals; an empty entry keeps the previous value and decimals. The walk
// ends after the end of the range is drawn or when a value passes it; it
// also ends on a step that is not positive or no longer moves the value,
// and after kMaxGridLines lines, so a loaded style text can never hang it.
#include "velkora/PLogGrid.h"

#include <string>
#include <vector>

namespace velkora::diagrams {

constexpr int kMaxGridLines = 1000;

struct GridMark {
    double value;
    std::string label;
};

struct GridWalk {
    std::vector<GridMark> marks;
    bool capped = false; // stopped by kMaxGridLines
};

// The marks of grid g within [lo, hi] (the grid's range cut to its axis)
// that also lie within the grid's own range. With `label_steps` the walk
// runs over label values and each mark's value is its label value divided
// by the label factor.
GridWalk walkGrid(const PLogGrid& g, double lo, double hi);

// "%.*f" of value · factor in the C locale (never "-0"); a factor below 1 gives no
// decimals, or one when the value has a fraction above 0.0001, or for values
// below 1 as many as they need (up to six).
std::string gridLabel(double value, int decimals, float factor);

} // namespace velkora::diagrams
