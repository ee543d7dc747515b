#ifndef VELKORA_GEOMETRY_TYPES_H
#define VELKORA_GEOMETRY_TYPES_H
/// @file
/// Points, vectors and coordinate systems of the drawing interface.
///
/// A point or vector is three doubles x, y, z; `Cgm_point` converts to a
/// pointer to them, so it can be passed wherever the interface takes
/// `double p[3]`.
///
/// A coordinate system is a 4x4 matrix of doubles that maps points given in
/// it to its parent frame: element [r][c] is row r, column c; columns 0, 1
/// and 2 hold the x, y and z axes expressed in the parent frame, column 3 the
/// origin, and the bottom row is (0, 0, 0, 1). A point p given in the system
/// lands on M·(p, 1) in the parent frame.

/// A point (x, y, z) that passes as `double p[3]`.
struct Cgm_point {
    double xyz[3] = {0, 0, 0}; ///< x, y, z

    /// The coordinates as an array.
    operator double*() { return xyz; }
    /// The coordinates as an array.
    operator const double*() const { return xyz; }
};

/// Vectors have the layout of points; the name says how a value is meant.
using Cgm_vector = Cgm_point;

/// A coordinate system (see above).
using Cgm_coordsystem = double[4][4];

#endif // VELKORA_GEOMETRY_TYPES_H
