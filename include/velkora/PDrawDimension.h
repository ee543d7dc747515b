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

/// Kinds of dimension.
enum DR_DIMENSIONTYPE : int32_t {
    DR_DIMTYPE_SIMPLE = 1,      ///< one dimension between two points
    DR_DIMTYPE_RECTANGULAR = 2, ///< a horizontal and a vertical part (1127, 1128 drop one)
    DR_DIMTYPE_FIXEDLINE = 4,   ///< its line stays where it was placed
};

/// Where a dimension's point lies on the box of the part's object (its
/// DRATT_DIM sizes centred on its ECS origin).
enum DRSNAPPOINT_TYPE : int32_t {
    DRSNAPPOINT_NONE = 0,
    /// Corners (-,-,-), (+,-,-), (+,+,-), (-,+,-), (-,-,+), (+,-,+), (+,+,+),
    /// (-,+,+) of the box.
    DRSNAPPOINT_CORNER1 = 1,
    DRSNAPPOINT_CORNER2 = 2,
    DRSNAPPOINT_CORNER3 = 3,
    DRSNAPPOINT_CORNER4 = 4,
    DRSNAPPOINT_CORNER5 = 5,
    DRSNAPPOINT_CORNER6 = 6,
    DRSNAPPOINT_CORNER7 = 7,
    DRSNAPPOINT_CORNER8 = 8,
    DRSNAPPOINT_CENTRE = 9,
    /// The explicit point in the object's ECS (in WCS without a part).
    DRSNAPPOINT_POINT = 10,
    /// The explicit point in the system of a face of the box (PDraw::GetFaceCS).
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
    /// May be placed inside a longer dimension of its level.
    DR_DIMGROUP_INSIDE = 33,
};

/// The side of the drawing where dimension lines go first.
enum DR_DIMLINE_PRIMARY_LOCATION : int32_t {
    DR_DIMLOC_ABOVE = 1,
    DR_DIMLOC_BELOW = 2,
    DR_DIMLOC_RIGHT = 3,
    DR_DIMLOC_LEFT = 4,
};

/// How dimension lines are shared between the primary and the opposite side.
enum DR_PRIMARY_LOCATION_MODE : int32_t {
    DR_LOCMODE_SPLIT = 1,         ///< by where the geometry lies
    DR_LOCMODE_PRIMARY_FIRST = 2, ///< the primary side while it takes them
    DR_LOCMODE_PRIMARY_ONLY = 3,  ///< the primary side only
};

/// The settings of an automatic dimensioning run.
struct CDimensionsSettings {
    DR_DIMLINE_PRIMARY_LOCATION horizontalLocation =
        DR_DIMLOC_BELOW; ///< side of the horizontal dimension lines
    DR_PRIMARY_LOCATION_MODE horizontalMode = DR_LOCMODE_SPLIT; ///< how they are shared
    DR_DIMLINE_PRIMARY_LOCATION verticalLocation =
        DR_DIMLOC_RIGHT; ///< side of the vertical dimension lines
    DR_PRIMARY_LOCATION_MODE verticalMode = DR_LOCMODE_SPLIT; ///< how they are shared
    int reserved = 181;                                       ///< kept for hosts
    /// Which sizes DimInsertBoxDimensions asks for: [0] length (x), [1] width
    /// (y), [2] height (z); the others are kept for hosts.
    int switches[12] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int face = 0;               ///< the dimension-line plane; 0: the face turned to the viewer
    double levelDistance = 0;   ///< <= 0: 100
    double firstDistance = 0;   ///< <= 0: the level distance
    int extensionLines = 0;     ///< nonzero: lines from the geometry to the dimension lines
    long style = 0;             ///< dimension style for lines whose request names none
    int referencePointMode = 0; ///< nonzero: every line measures from the reference point
    double referencePoint[3] = {0, 0, 0}; ///< the reference point (referencePointMode)
    double referenceCircleRadius = 0;     ///< > 0: the reference point is marked
    int referenceObject = 0;              ///< stored in the marker's DRATT_REFOBJ
    double minimumLength = 0;             ///< shorter dimensions are dropped
    double reservedLength = 0;            ///< kept for hosts
    /// > 0: dimensions up to this long at the ends of a level get their
    /// arrowheads and text outside.
    double shortLength = 0;
};

/// One dimension of the level placement: its span along its direction and
/// where its geometry lies across it, in the dimension-line plane.
struct DR_DIMENSION {
    long hDim = 0;        ///< the dimension object
    double spanStart = 0; ///< start of its span
    double spanEnd = 0;   ///< end of its span
    double low = 0;       ///< lowest place of its geometry across the span
    double high = 0;      ///< highest place of its geometry across the span
    int group = 0;        ///< DR_DIMGROUP
    int order = 0;        ///< order of the request
    long style = 0;       ///< dimension style
    bool placed = false;  ///< given a line
    double value1423 = 0; ///< value of attribute 1423, carried to the line
    int value1129 = 0;    ///< value of attribute 1129, carried to the line
    bool forced = false;  ///< working flag of the placement round
};

constexpr int DR_DIM_MAX = 500;       ///< dimensions of one placement
constexpr int DR_DIMLEVEL_MAX = 20;   ///< levels of a level set
constexpr int DR_DIMLEVEL_LINES = 50; ///< dimension lines of a level
constexpr int DR_DIMLINE_DIMS = 20;   ///< dimensions of a dimension line

/// One dimension line of a level: dimensions of identical span, and what it
/// shows.
struct DR_DIMLINE {
    DR_DIMENSION* dims[DR_DIMLINE_DIMS] = {}; ///< its dimensions (not owned)
    int n = 0;                                ///< dimensions in dims
    double value = 0;                         ///< the measured value; 0: the span length
    int textPosition = 0;                     ///< text position (see the file's description)
    int terminator1 = 0;                      ///< 0: the style's
    int terminator2 = 0;                      ///< 0: the style's
};

/// One level: dimension lines at the same distance from the drawing.
struct DR_DIMLEVEL {
    DR_DIMLINE lines[DR_DIMLEVEL_LINES]; ///< its lines
    int n = 0;                           ///< lines in use
};

/// A level set: level 0 lies nearest the drawing.
struct DR_DIMLEVELSET {
    DR_DIMLEVEL levels[DR_DIMLEVEL_MAX]; ///< the levels
    int n = 0;                           ///< levels in use
};

#endif // VELKORA_PDRAW_DIMENSION_H
