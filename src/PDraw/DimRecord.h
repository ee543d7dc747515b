#pragma once
// Dimension requests and styles as project objects of a drawing state: the
// attribute numbers (see velkora/PDrawDimension.h) and access to points and
// classes, which the typed accessors of PDraw do not cover.
#include "velkora/PDraw.h"
#include "velkora/PVector.h"

namespace velkora::draw {

namespace dimatt {
constexpr int Kind = 1115;
constexpr int SnapType1 = 1106;
constexpr int SnapType2 = 1107;
constexpr int Part1 = 7205;
constexpr int Part2 = 7206;
constexpr int Point1 = 1401;
constexpr int Point2 = 1402;
constexpr int Face = 1109;
constexpr int Group = 1111;
constexpr int Text = 1501;
constexpr int Style = 7208;
constexpr int Proceed = 1114;
constexpr int Wcs1 = 1404;
constexpr int Wcs2 = 1405;
constexpr int Plane1 = 1407;
constexpr int Plane2 = 1408;
constexpr int NoHorizontal = 1127;
constexpr int NoVertical = 1128;
constexpr int Carried1423 = 1423;
constexpr int Carried1129 = 1129;
constexpr int TextPosition = 1121;
// How much further out than usual an outside text stands (a line's).
constexpr int TextGap = 1122;
constexpr int Terminator1 = 1124;
constexpr int Terminator2 = 1125;
constexpr int ReferenceLine = 1126;
// Styles.
constexpr int Digits = 1130;
constexpr int Unit = 1422;
constexpr int Factor = 1424;
constexpr int TextHeight = 1425;
} // namespace dimatt

constexpr const char* kDimClass = "DIM";
constexpr const char* kDimStyleClass = "DST";

// A point attribute (three doubles) of a project object: true when read.
bool getProjectPoint(PDraw& draw, long h, int att, double p[3]);
int setProjectPoint(PDraw& draw, long h, int att, const double p[3]);

// The project objects of a class ("DIM", "DST") appended to `list`: their
// number, or a negative code.
int projectObjectsOfClass(const PDraw& draw, const char* cls, Pvector<long, 32>* list);
bool hasClass(const PDraw& draw, long h, const char* cls);

// A new project object of the class, or a negative code.
long createClassedObject(PDraw& draw, const char* cls);

// The size unit s of a style (1422), and what grows from it.
struct DimStyleValues {
    double unit = 1.5;
    double textHeight = 3.75;
    int digits = 0;
    double factor = 1;
    int terminator1 = 8;
    int terminator2 = 8;
};
DimStyleValues dimStyleValues(PDraw& draw, long hStyle);

} // namespace velkora::draw
