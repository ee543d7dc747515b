#ifndef VELKORA_PDRAW_DIMENSION_H
#define VELKORA_PDRAW_DIMENSION_H
/// @file
/// Automatic dimensioning of the drawing engine: what a dimension request
/// names, the settings of a run, and the working records of the level
/// placement (see PDraw's Dim* members).
///
/// A dimension request is a record of the drawing state's private project
/// database (class "DIM"); a dimension style one of class "DST". Their
/// attributes:
///
/// record  1115 kind (DR_DIMENSIONTYPE)       1106, 1107 snap types
/// 7205, 7206 parts of the two points 1401, 1402 explicit points
/// 1109 face (DR_FACE, 0: any view)    1111 group (DR_DIMGROUP)
/// 1501 fixed text                     7208 style
/// 1114 proceed flag                   1404, 1405 points in WCS
/// 1407, 1408 points in the dimension-line plane
/// 1127, 1128 rectangular: 1 drops the horizontal (vertical) part
/// 1423, 1129 values carried to the dimension line
/// 1121 text position, 1124, 1125 terminators of the line
/// style   1130 fractional digits              1124, 1125 terminators
/// 1422 size unit s (terminators are 2s long; the extents of a
/// dimension line grow by 10s)
/// 1424 factor on the measured length (<= 0: 1)
/// 1425 text height (<= 0: 2.5s)
///
/// Terminator styles are bit sets: 1 a tick across the line, 2 and 4 the two
/// oblique ticks, 8 an arrowhead inside the line, 16 an arrowhead outside
/// with a leader, 32 a dot. Text positions: 0 the middle of the line, 1 near
/// its first end, 2 near its second end, 4 outside beyond the first end, 5
/// outside beyond the second end.
#include <cstdint>

enum DR_DIMENSIONTYPE : int32_t {
    DR_DIMTYPE_SIMPLE = 1,
    DR_DIMTYPE_RECTANGULAR = 2,
    DR_DIMTYPE_FIXEDLINE = 4,
};

/// Where a dimension's point lies on the box of the part's object (its
/// DRATT_DIM sizes centred on its ECS origin).
enum DRSNAPPOINT_TYPE : int32_t {
    DRSNAPPOINT_NONE = 0,
    // Corners (-,-,-), (+,-,-), (+,+,-), (-,+,-), (-,-,+), (+,-,+), (+,+,+),
    // (-,+,+) of the box.
    DRSNAPPOINT_CORNER1 = 1,
    DRSNAPPOINT_CORNER2 = 2,
    DRSNAPPOINT_CORNER3 = 3,
    DRSNAPPOINT_CORNER4 = 4,
    DRSNAPPOINT_CORNER5 = 5,
    DRSNAPPOINT_CORNER6 = 6,
    DRSNAPPOINT_CORNER7 = 7,
    DRSNAPPOINT_CORNER8 = 8,
    DRSNAPPOINT_CENTRE = 9,
    // The explicit point in the object's ECS (in WCS without a part).
    DRSNAPPOINT_POINT = 10,
    // The explicit point in the system of a face of the box (PDraw::GetFaceCS).
    DRSNAPPOINT_FACE_ZNEG = 18,
    DRSNAPPOINT_FACE_YNEG = 19,
    DRSNAPPOINT_FACE_XPOS = 20,
    DRSNAPPOINT_FACE_XNEG = 21,
    DRSNAPPOINT_FACE_YPOS = 22,
    DRSNAPPOINT_FACE_ZPOS = 23,
};

/// Lower groups are placed nearer the drawing.
enum DR_DIMGROUP : int32_t {
    DR_DIMGROUP_DETAIL = 1,
    DR_DIMGROUP_PART = 10,
    DR_DIMGROUP_TOTAL = 20,
    // May be placed inside a longer dimension of its level.
    DR_DIMGROUP_INSIDE = 33,
};

enum DR_DIMLINE_PRIMARY_LOCATION : int32_t {
    DR_DIMLOC_ABOVE = 1,
    DR_DIMLOC_BELOW = 2,
    DR_DIMLOC_RIGHT = 3,
    DR_DIMLOC_LEFT = 4,
};

enum DR_PRIMARY_LOCATION_MODE : int32_t {
    DR_LOCMODE_SPLIT = 1,         ///< by where the geometry lies
    DR_LOCMODE_PRIMARY_FIRST = 2, ///< the primary side while it takes them
    DR_LOCMODE_PRIMARY_ONLY = 3,
};

/// The settings of an automatic dimensioning run.
struct CDimensionsSettings {
    DR_DIMLINE_PRIMARY_LOCATION horizontalLocation = DR_DIMLOC_BELOW;
    DR_PRIMARY_LOCATION_MODE horizontalMode = DR_LOCMODE_SPLIT;
    DR_DIMLINE_PRIMARY_LOCATION verticalLocation = DR_DIMLOC_RIGHT;
    DR_PRIMARY_LOCATION_MODE verticalMode = DR_LOCMODE_SPLIT;
    int reserved = 181;
    /// @{
    /// Which sizes DimInsertBoxDimensions asks for: [0] length (x), [1] width
    /// (y), [2] height (z); the others are kept for hosts.
    int switches[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int face = 0;               ///< the dimension-line plane; 0: the face turned to the viewer
    double levelDistance = 0;   ///< <= 0: 100
    double firstDistance = 0;   ///< <= 0: the level distance
    int extensionLines = 0;     ///< nonzero: lines from the geometry to the dimension lines
    long style = 0;             ///< dimension style for lines whose request names none
    int referencePointMode = 0; ///< nonzero: every line measures from the reference point
    double referencePoint[3] = {0, 0, 0};
    double referenceCircleRadius = 0; ///< > 0: the reference point is marked
    int referenceObject = 0;          ///< stored in the marker's DRATT_REFOBJ
    double minimumLength = 0;         ///< shorter dimensions are dropped
    double reservedLength = 0;
    /// @}
    /// > 0: dimensions up to this long at the ends of a level get their
    /// arrowheads and text outside.
    double shortLength = 0;
};

/// One dimension of the level placement: its span along its direction and
/// where its geometry lies across it, in the dimension-line plane.
struct DR_DIMENSION {
    long hDim = 0;
    double spanStart = 0;
    double spanEnd = 0;
    double low = 0;
    double high = 0;
    int group = 0;
    int order = 0;
    long style = 0;
    bool placed = false;
    double value1423 = 0;
    int value1129 = 0;
    bool forced = false; ///< working flag of the placement round
};

constexpr int DR_DIM_MAX = 500;
constexpr int DR_DIMLEVEL_MAX = 20;
constexpr int DR_DIMLEVEL_LINES = 50;
constexpr int DR_DIMLINE_DIMS = 20;

/// One dimension line of a level: dimensions of identical span, and what it
/// shows.
struct DR_DIMLINE {
    DR_DIMENSION* dims[DR_DIMLINE_DIMS] = {};
    int n = 0;
    double value = 0; ///< the measured value; 0: the span length
    int textPosition = 0;
    int terminator1 = 0; ///< 0: the style's
    int terminator2 = 0;
};

struct DR_DIMLEVEL {
    DR_DIMLINE lines[DR_DIMLEVEL_LINES];
    int n = 0;
};

/// A level set: level 0 lies nearest the drawing.
struct DR_DIMLEVELSET {
    DR_DIMLEVEL levels[DR_DIMLEVEL_MAX];
    int n = 0;
};

#endif // VELKORA_PDRAW_DIMENSION_H
