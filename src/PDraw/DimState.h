#pragma once
// The working state of automatic dimensioning behind a drawing state: the
// default settings, the dimensions of the last placement and the four level
// sets.
#include "velkora/PDraw.h"

namespace velkora::draw {

enum DimLevelSetIndex { kSetBelow = 0, kSetAbove = 1, kSetLeft = 2, kSetRight = 3 };

struct DimState {
    CDimensionsSettings defaults;
    DR_DIMLEVELSET sets[4];
    DR_DIMENSION dims[DR_DIM_MAX];
    int n = 0;
};

// The state's dimensioning state, made on first use.
DimState& dimState(PDraw& draw);

} // namespace velkora::draw
