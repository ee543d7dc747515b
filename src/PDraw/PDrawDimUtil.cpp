// Dimension requests and styles kept as parts of the private project
// database: making, listing and deleting them, the plane the dimension
// lines lie in, and the files they are saved to.
#include "PDraw/DimRecord.h"
#include "PDraw/DimState.h"
#include "PDraw/Handles.h"
#include "PDraw/ObjectStore.h"
#include "PDraw/ProjectObjects.h"
#include "PDraw/ViewPipeline.h"
#include "PLib/Report.h"
#include "velkora/Project.h"
#include "velkora/ProjectAttributes.h"
#include "velkora/ProjectPages.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace velkora::draw {

namespace {

// Source tag passed to every VK_WARN and VK_FAIL report in this file.
constexpr const char* kPDrawDimUtilSource = "PDraw/PDrawDimUtil";

// The private database's handle, or 0 when it cannot be opened.
int projectHandle(const PDraw& draw) {
    // A negative result from openedProject becomes 0, so callers can test the handle with a plain
    // truth check, as hasClass and dimStyleValues do.
    return std::max(0, openedProject(draw));
}

} // namespace

// Reads into a zeroed local buffer and copies to p only when GetAtt succeeds and reports exactly
// three values. On any other count, p is left untouched and the result is false, so callers must
// not read p after a false return.
bool getProjectPoint(PDraw& draw, long h, int att, double p[3]) {
    double buffer[3] = {0, 0, 0};
    short count = 0;
    if (!draw.GetAtt(h, att, &count, buffer, sizeof buffer) || count != 3) return false;
    std::memcpy(p, buffer, sizeof buffer);
    return true;
}

// Writes with a count of 3, the only count getProjectPoint accepts when reading the point back.
int setProjectPoint(PDraw& draw, long h, int att, const double p[3]) {
    return draw.SetAtt(h, att, short{3}, p);
}

bool hasClass(const PDraw& draw, long h, const char* cls) {
    const int hPrj = projectHandle(draw);
    // The class is a three-byte code compared with memcmp, not as a C string, so cls must point at
    // three readable bytes.
    char stored[3] = {0, 0, 0};
    // False when the project cannot be opened or Proj_GetClass does not return 1, so a missing
    // class never matches.
    return hPrj && Proj_GetClass(hPrj, static_cast<int>(h), stored) == 1 &&
           std::memcmp(stored, cls, 3) == 0;
}

// Appends the matching handles to list without clearing it. The return value counts only the
// handles appended by this call, not the size of list. A null list gives a warning and -1, and a
// negative count from getProjObjList is passed on unchanged.
int projectObjectsOfClass(const PDraw& draw, const char* cls, Pvector<long, 32>* list) {
    if (!list) return VK_WARN(-1, kPDrawDimUtilSource, "PDraw::getProjObjList(): ObjList==NULL");
    Pvector<int, 32> all;
    const int n = getProjObjList(draw, &all);
    if (n < 0) return n;
    int found = 0;
    for (int i = 0; i < n; ++i)
        if (hasClass(draw, all[i], cls)) {
            list->append(all[i]);
            ++found;
        }
    return found;
}

long createClassedObject(PDraw& draw, const char* cls) {
    const int h = createProjObj(draw);
    if (h < 0) return h;
    const int hPrj = projectHandle(draw);
    // If the class cannot be set, the new object is deleted again, so no object without a class is
    // left in the project, and -1006 is reported.
    if (Proj_SetClass(hPrj, h, cls) != 1) {
        deleteProjObj(draw, h);
        return VK_FAIL(-1006, kPDrawDimUtilSource, "PDraw: %s : hPrj = %i", "Dr_CreateObj", hPrj);
    }
    return h;
}

// Starts from a default-constructed DimStyleValues and overwrites fields only for a project object
// (above DR_LOCAL_OBJID_MAX) that carries the style class. Any other handle gets the defaults
// unchanged.
DimStyleValues dimStyleValues(PDraw& draw, long hStyle) {
    DimStyleValues v;
    const int hPrj = projectHandle(draw);
    if (!hPrj || hStyle <= DR_LOCAL_OBJID_MAX || !hasClass(draw, hStyle, kDimStyleClass)) return v;
    const int h = static_cast<int>(hStyle);
    const double unit = Proj_GetFloatAtt(hPrj, h, dimatt::Unit, 0);
    // A stored unit of zero or less keeps the default unit.
    if (unit > 0) v.unit = unit;
    const double height = Proj_GetFloatAtt(hPrj, h, dimatt::TextHeight, 0);
    // With no positive stored height, the text is 2.5 units high: a unit of 4 gives a text height
    // of 10.
    v.textHeight = height > 0 ? height : 2.5 * v.unit;
    // Negative digit counts are raised to 0, and a factor of zero or less falls back to 1.
    v.digits = std::max(0, Proj_GetIntAtt(hPrj, h, dimatt::Digits, 0));
    const double factor = Proj_GetFloatAtt(hPrj, h, dimatt::Factor, 0);
    v.factor = factor > 0 ? factor : 1;
    // A terminator that is not stored falls back to 8 on each end.
    v.terminator1 = Proj_GetIntAtt(hPrj, h, dimatt::Terminator1, 8);
    v.terminator2 = Proj_GetIntAtt(hPrj, h, dimatt::Terminator2, 8);
    return v;
}

} // namespace velkora::draw

using namespace velkora::draw;

namespace {

// A request of `kind` with the attributes of the table of requests.
long insertDimension(PDraw& draw, int kind, DRSNAPPOINT_TYPE t1, int hPart1, const double p1[3],
                     DRSNAPPOINT_TYPE t2, int hPart2, const double p2[3], DR_FACE face, int group,
                     const char* text, long hStyle) {
    // hStyle is later stored as an int, so a style handle that does not fit is refused before any
    // object is made.
    if (!idFits("DimInsertDimension", "hStyle", hStyle)) return -1;
    const long h = createClassedObject(draw, kDimClass);
    if (h < 0) return h;
    // Attributes are set only after the object exists and has its class, so a failed creation
    // leaves nothing behind.
    draw.SetIntAtt(h, dimatt::Kind, kind);
    draw.SetIntAtt(h, dimatt::SnapType1, t1);
    draw.SetIntAtt(h, dimatt::SnapType2, t2);
    draw.SetIntAtt(h, dimatt::Part1, hPart1);
    draw.SetIntAtt(h, dimatt::Part2, hPart2);
    // Null points and null or empty text leave those attributes unset. The part-only overloads
    // rely on this to store no points and no text.
    if (p1) setProjectPoint(draw, h, dimatt::Point1, p1);
    if (p2) setProjectPoint(draw, h, dimatt::Point2, p2);
    draw.SetIntAtt(h, dimatt::Face, face);
    draw.SetIntAtt(h, dimatt::Group, group);
    if (text && *text) draw.SetStringAtt(h, dimatt::Text, text);
    draw.SetIntAtt(h, dimatt::Style, static_cast<int>(hStyle));
    // Marks the new request as pending. DimGetDimensionsWithProceedFlag lists it, and
    // DimClearDimensionsProceedFlag removes the mark.
    draw.SetIntAtt(h, dimatt::Proceed, 1);
    return h;
}

// The corners of the box edge along `axis` from corner 1 (-,-,-).
constexpr DRSNAPPOINT_TYPE kAxisEnd[3] = {DRSNAPPOINT_CORNER2, DRSNAPPOINT_CORNER4,
                                          DRSNAPPOINT_CORNER5};

// Makes one simple dimension per selected axis, from CORNER1 to that axis's entry in kAxisEnd. For
// example, axes {true, false, true} make CORNER1→CORNER2 and CORNER1→CORNER5. It returns how many
// were made. The first failure returns its negative code at once, and the requests already made
// stay in the project.
int insertBoxSizes(PDraw& draw, int hPart, const bool axes[3], DR_FACE face, int group,
                   long hStyle) {
    int made = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (!axes[axis]) continue;
        const long h = draw.DimInsertSimpleDimension(hPart, DRSNAPPOINT_CORNER1, kAxisEnd[axis],
                                                     face, group, hStyle);
        if (h < 0) return static_cast<int>(h);
        ++made;
    }
    return made;
}

// Lists every dimension request first, then deletes those the predicate accepts. The first failing
// delete stops the loop and returns its code, keeping the earlier deletions. Success returns 0,
// not the number deleted. The predicate is a plain function pointer, so only lambdas without
// captures can be passed.
int deleteWhere(PDraw& draw, bool (*matches)(PDraw&, long, int), int value) {
    Pvector<long, 32> list;
    const int n = projectObjectsOfClass(draw, kDimClass, &list);
    if (n < 0) return n;
    for (int i = 0; i < n; ++i)
        if (matches(draw, list[i], value))
            if (const int deleted = deleteProjObj(draw, static_cast<int>(list[i])); deleted < 0)
                return deleted;
    return 0;
}

} // namespace

// Stores the values exactly as given, with no range checks. dimStyleValues replaces non-positive
// units, factors and text heights, and negative digit counts, when it reads them back.
long PDraw::DimCreateDimStyle(int digits, int terminator1, int terminator2, double unit,
                              double factor, double textHeight) {
    const long h = createClassedObject(*this, kDimStyleClass);
    if (h < 0) return h;
    SetIntAtt(h, dimatt::Digits, digits);
    SetIntAtt(h, dimatt::Terminator1, terminator1);
    SetIntAtt(h, dimatt::Terminator2, terminator2);
    SetDoubleAtt(h, dimatt::Unit, unit);
    SetDoubleAtt(h, dimatt::Factor, factor);
    SetDoubleAtt(h, dimatt::TextHeight, textHeight);
    return h;
}

// Full form: each end has its own part and optional point, and optional text can be given.
long PDraw::DimInsertSimpleDimension(DRSNAPPOINT_TYPE t1, int hPart1, const double p1[3],
                                     DRSNAPPOINT_TYPE t2, int hPart2, const double p2[3],
                                     DR_FACE face, int group, const char* text, long hStyle) {
    return insertDimension(*this, DR_DIMTYPE_SIMPLE, t1, hPart1, p1, t2, hPart2, p2, face, group,
                           text, hStyle);
}

// Part-only form: both ends use the same part and only snap types, with no points and no text.
long PDraw::DimInsertSimpleDimension(int hPart, DRSNAPPOINT_TYPE t1, DRSNAPPOINT_TYPE t2,
                                     DR_FACE face, int group, long hStyle) {
    return insertDimension(*this, DR_DIMTYPE_SIMPLE, t1, hPart, nullptr, t2, hPart, nullptr, face,
                           group, nullptr, hStyle);
}

// Same as the simple forms except that the stored kind is DR_DIMTYPE_RECTANGULAR.
long PDraw::DimInsertRectangularDimension(DRSNAPPOINT_TYPE t1, int hPart1, const double p1[3],
                                          DRSNAPPOINT_TYPE t2, int hPart2, const double p2[3],
                                          DR_FACE face, int group, const char* text, long hStyle) {
    return insertDimension(*this, DR_DIMTYPE_RECTANGULAR, t1, hPart1, p1, t2, hPart2, p2, face,
                           group, text, hStyle);
}

long PDraw::DimInsertRectangularDimension(int hPart, DRSNAPPOINT_TYPE t1, DRSNAPPOINT_TYPE t2,
                                          DR_FACE face, int group, long hStyle) {
    return insertDimension(*this, DR_DIMTYPE_RECTANGULAR, t1, hPart, nullptr, t2, hPart, nullptr,
                           face, group, nullptr, hStyle);
}

// Same as the simple forms except that the stored kind is DR_DIMTYPE_FIXEDLINE.
long PDraw::DimInsertFixedLineDimension(DRSNAPPOINT_TYPE t1, int hPart1, const double p1[3],
                                        DRSNAPPOINT_TYPE t2, int hPart2, const double p2[3],
                                        DR_FACE face, int group, const char* text, long hStyle) {
    return insertDimension(*this, DR_DIMTYPE_FIXEDLINE, t1, hPart1, p1, t2, hPart2, p2, face, group,
                           text, hStyle);
}

long PDraw::DimInsertFixedLineDimension(int hPart, DRSNAPPOINT_TYPE t1, DRSNAPPOINT_TYPE t2,
                                        DR_FACE face, int group, long hStyle) {
    return insertDimension(*this, DR_DIMTYPE_FIXEDLINE, t1, hPart, nullptr, t2, hPart, nullptr,
                           face, group, nullptr, hStyle);
}

int PDraw::DimInsertBoxDimensions(int hPart, DR_FACE face, int group, long hStyle) {
    // A nonzero default switch selects its axis. Index 0, 1 and 2 are the axes that the Length,
    // Width and Height variants select below.
    const int* s = dimState(*this).defaults.switches;
    const bool axes[3] = {s[0] != 0, s[1] != 0, s[2] != 0};
    return insertBoxSizes(*this, hPart, axes, face, group, hStyle);
}

int PDraw::DimInsertBoxLengthDimensions(int hPart, DR_FACE face, int group, long hStyle) {
    const bool axes[3] = {true, false, false};
    return insertBoxSizes(*this, hPart, axes, face, group, hStyle);
}

int PDraw::DimInsertBoxWidthDimensions(int hPart, DR_FACE face, int group, long hStyle) {
    const bool axes[3] = {false, true, false};
    return insertBoxSizes(*this, hPart, axes, face, group, hStyle);
}

int PDraw::DimInsertBoxHeightDimensions(int hPart, DR_FACE face, int group, long hStyle) {
    const bool axes[3] = {false, false, true};
    return insertBoxSizes(*this, hPart, axes, face, group, hStyle);
}

// All three axes, whatever the default switches are.
int PDraw::DimInsertPartDimensions(int hPart, DR_FACE face, int group, long hStyle) {
    const bool axes[3] = {true, true, true};
    return insertBoxSizes(*this, hPart, axes, face, group, hStyle);
}

namespace {

// The sizes of the box of an object, through the part it stands for.
int insertObjectSizes(PDraw& draw, long hobj, const bool axes[3], DR_FACE face, int group,
                      long hStyle) {
    if (!handleFits("DimInsertHOBJDimensions", hobj)) return -1;
    // Only a local handle that exists in the object store is asked for its part. Any other handle,
    // or a part of 0, ends in the failure below.
    const bool local =
        hobj >= OBJIDBASE && hobj <= DR_LOCAL_OBJID_MAX && objectStore(draw).object(hobj);
    const int hPart = local ? draw.GetIntAtt(hobj, DRATT_HPART) : 0;
    if (hPart == 0)
        return VK_FAIL(-1, kPDrawDimUtilSource, "PDraw: %s : hobj = %i", "DimInsertHOBJDimensions",
                       static_cast<int>(hobj));
    return insertBoxSizes(draw, hPart, axes, face, group, hStyle);
}

} // namespace

int PDraw::DimInsertHOBJDimensions(long hobj, DR_FACE face, int group, long hStyle) {
    // Always all three axes, unlike DimInsertBoxDimensions, which follows the default switches.
    const bool axes[3] = {true, true, true};
    return insertObjectSizes(*this, hobj, axes, face, group, hStyle);
}

int PDraw::DimInsertBoxLengthHOBJDimensions(long hobj, DR_FACE face, int group, long hStyle) {
    const bool axes[3] = {true, false, false};
    return insertObjectSizes(*this, hobj, axes, face, group, hStyle);
}

int PDraw::DimInsertBoxWidthHOBJDimensions(long hobj, DR_FACE face, int group, long hStyle) {
    const bool axes[3] = {false, true, false};
    return insertObjectSizes(*this, hobj, axes, face, group, hStyle);
}

int PDraw::DimInsertBoxHeightHOBJDimensions(long hobj, DR_FACE face, int group, long hStyle) {
    const bool axes[3] = {false, false, true};
    return insertObjectSizes(*this, hobj, axes, face, group, hStyle);
}

int PDraw::DimInsertTotalDimensions(DR_FACE face, int group, long hStyle) {
    const bool axes[3] = {true, true, true};
    // Part handle 0 is stored on both ends of each request, so DimDeleteDimensions(0) removes
    // these.
    return insertBoxSizes(*this, 0, axes, face, group, hStyle);
}

int PDraw::DimDeleteDimension(long h) {
    if (!handleFits("DimDeleteDimension", h)) return -1;
    // Only a project object of the dimension class is deleted. A local handle or any other class
    // fails with -1.
    if (h <= DR_LOCAL_OBJID_MAX || !hasClass(*this, h, kDimClass))
        return VK_FAIL(-1, kPDrawDimUtilSource, "PDraw: %s : hobj = %i", "DimDeleteDimension",
                       static_cast<int>(h));
    return deleteProjObj(*this, static_cast<int>(h));
}

int PDraw::DimDeleteDimensions(Pvector<int, 32>* list) {
    if (!list) return VK_WARN(-1, kPDrawDimUtilSource, "PDraw::DimDeleteDimensions(): list==NULL");
    // Stops at the first failure and returns its code. Entries deleted before it stay deleted, and
    // list itself is not changed.
    for (int i = 0; i < list->count(); ++i)
        if (const int deleted = DimDeleteDimension((*list)[i]); deleted < 0) return deleted;
    return 0;
}

int PDraw::DimDeleteDimensions(DR_DIMGROUP group) {
    return deleteWhere(
        *this,
        [](PDraw& draw, long h, int value) { return draw.GetIntAtt(h, dimatt::Group) == value; },
        group);
}

int PDraw::DimDeleteDimensions(int hPart) {
    return deleteWhere(
        *this,
        [](PDraw& draw, long h, int value) {
            // A request is deleted when either of its ends refers to the part.
            return draw.GetIntAtt(h, dimatt::Part1) == value ||
                   draw.GetIntAtt(h, dimatt::Part2) == value;
        },
        hPart);
}

int PDraw::DimGetDimensions(Pvector<long, 32>* list) const {
    // Appends to list without clearing it, and returns the number appended.
    return projectObjectsOfClass(*this, kDimClass, list);
}

int PDraw::DimGetDimensionsWithProceedFlag(Pvector<long, 32>* list) const {
    if (!list) return VK_WARN(-1, kPDrawDimUtilSource, "PDraw::getProjObjList(): ObjList==NULL");
    Pvector<long, 32> all;
    const int n = projectObjectsOfClass(*this, kDimClass, &all);
    if (n < 0) return n;
    int found = 0;
    for (int i = 0; i < n; ++i)
        if (GetIntAtt(all[i], dimatt::Proceed) != 0) {
            list->append(all[i]);
            ++found;
        }
    return found;
}

int PDraw::DimClearDimensionsProceedFlag() {
    Pvector<long, 32> all;
    const int n = projectObjectsOfClass(*this, kDimClass, &all);
    for (int i = 0; i < n; ++i)
        DeleteAtt(all[i], dimatt::Proceed);
    return n < 0 ? n : 0;
}

int PDraw::DimGetDimStyles(Pvector<long, 32>* list) const {
    return projectObjectsOfClass(*this, kDimStyleClass, list);
}

CDimensionsSettings* PDraw::GetDefaultSettings() {
    // A pointer into this draw's state, so changes made through it affect later
    // DimInsertBoxDimensions calls.
    return &dimState(*this).defaults;
}

int PDraw::DimGetDimensionLinesCoordinateSystem(double cs[4][4], DR_FACE face,
                                                const DR_MINMAXPOINT* box, double offset) const {
    if (!cs)
        return VK_FAIL(-1, kPDrawDimUtilSource,
                       "PDraw::DimGetDimensionLinesCoordinateSystem(): cs==NULL");
    // With no face given, the face opposite to the one the eye direction picks is used.
    if (face == DR_FACE_NONE) face = OppositeFace(GetFace(viewPipeline(*this).view.EyeDir));
    const DR_MINMAXPOINT empty;
    // A null box is replaced by a default-constructed one.
    const DR_MINMAXPOINT& b = box ? *box : empty;
    struct Axes {
        double x[3], y[3], z[3];
        int axis;   // where the origin lies
        bool atMax; // beyond the box's maximum, else below its minimum
    };
    // In each entry z equals x cross y, so every system is right-handed, and the side faces keep y
    // along world z. Index 0 repeats entry 4 and is used for any face outside the valid range.
    static constexpr Axes kFaces[7] = {
        {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}, 1, false}, // any other value: as 4
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, 0, true},   {{0, -1, 0}, {0, 0, 1}, {-1, 0, 0}, 0, false},
        {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}, 1, true},  {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}, 1, false},
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 2, true},   {{1, 0, 0}, {0, -1, 0}, {0, 0, -1}, 2, false},
    };
    const Axes& a = kFaces[face >= DR_FACE_XPOS && face <= DR_FACE_ZNEG ? face : 0];
    double origin[3] = {0, 0, 0};
    // Only the chosen axis gets a nonzero origin coordinate. For entry 5 (axis 2, atMax), a box
    // with max z of 100 and an offset of 20 gives an origin of (0, 0, 120).
    origin[a.axis] = a.atMax ? b.max[a.axis] + offset : b.min[a.axis] - offset;
    gm_cs_identity(cs);
    gm_cs_set_x(cs, a.x);
    gm_cs_set_y(cs, a.y);
    gm_cs_set_z(cs, a.z);
    gm_cs_set_origo(cs, origin);
    return 0;
}

// Multiplies the absolute value by 10 until it lies within the tolerance of an integer, and
// returns the number of steps. For example, 2.25 → 22.5 → 225 gives 2. Non-finite input gives 0,
// and a value that never comes close within 15 steps gives 15.
int PDraw::DimNumberOfFractionalDigits(double v) {
    // Bounded, with a tolerance that grows with the value: a double holds
    // about 15 significant digits.
    constexpr int kMaxDigits = 15;
    if (!std::isfinite(v)) return 0;
    double scaled = std::fabs(v);
    for (int digits = 0; digits < kMaxDigits; ++digits) {
        if (std::fabs(scaled - std::round(scaled)) <= 1e-12 * std::max(1.0, scaled)) return digits;
        scaled *= 10;
    }
    return kMaxDigits;
}

int PDraw::DimSaveFile(const char* fileName) {
    if (!fileName) return VK_FAIL(-1, kPDrawDimUtilSource, "PDraw::DimSaveFile(): fileName==NULL");
    const int hPrj = openedProject(*this);
    // Unlike projectHandle, a negative project handle is returned to the caller as the error.
    if (hPrj < 0) return hPrj;
    return Proj_SaveAsFile(hPrj, fileName);
}

int PDraw::DimOpenFile(const char* fileName) {
    if (!fileName) return VK_FAIL(-1, kPDrawDimUtilSource, "PDraw::DimOpenFile(): fileName==NULL");
    const int hPrj = openedProject(*this);
    if (hPrj < 0) return hPrj;
    // A nonzero read result is returned as is, without changing the current page.
    if (const int read = Proj_OpenFile(hPrj, fileName, PROJ_MODE_READ); read != 0) return read;
    // The objects live on the first page, current again as after making it.
    return Proj_SetCurrentPage(hPrj, 1000000);
}
