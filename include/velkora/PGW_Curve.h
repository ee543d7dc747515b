#ifndef VELKORA_PGW_CURVE_H
#define VELKORA_PGW_CURVE_H
/// @file
/// Smooth curves through given points by recursive geometric subdivision,
/// optionally in logarithmic coordinates (so that a curve drawn on log axes
/// is smooth as drawn). The points are handed out one by one:
///
/// std::unique_ptr<PGW_Curve> curve(PGW_Curve::Create(n, points, false, true, 4));
/// for (int more = curve->First(&x, &y); more; more = curve->Next(&x, &y)) ...
#include "velkora/Export.h"

#include <memory>

/// A point of a curve.
struct gwpoint2Dtype {
    float x; ///< abscissa
    float y; ///< ordinate
};

/// A smooth curve through given points, walked point by point.
class VELKORA_API PGW_Curve {
public:
    /// `points` (n of them) must outlive the curve. Each interval between two
    /// given points gets 2^level + 1 points (level 1 to 6; below 1 as 1),
    /// its ends included. An axis flag applies when every coordinate on that
    /// axis is positive. Null when n < 1 or the points are null; the caller
    /// deletes the curve.
    static PGW_Curve* Create(int n, const gwpoint2Dtype* points, bool x_log, bool y_log, int level);

    virtual ~PGW_Curve() = default;
    /// The first given point; 1, or 0 for an empty curve.
    virtual int First(float* x, float* y) = 0;
    /// The next point of the curve (1), or 0 after the last given point.
    virtual int Next(float* x, float* y) = 0;
};

#endif // VELKORA_PGW_CURVE_H
