#pragma once
// Whether a value lies within a plot's range, its ends included: an
// operating point at the first or last flow of a device's data sits on the
// plot's edge and is drawn there (float rounding of the range taken into
// account).
inline bool inPlotRange(float value, float low, float high) {
    const float slack = (high - low) * 1e-5f;
    return value >= low - slack && value <= high + slack;
}
