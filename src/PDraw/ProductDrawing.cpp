// The product drawing of a box-shaped unit (a casing with a round inlet
// spigot at its back end and, optionally, a rectangular outlet flange at its
// front end) on an A3 sheet in first-angle projection, at the largest of
// the usual scales at which the views fit: the front view, the view from the
// left beside it and the view from above below it, each painted as a
// hidden-line view with its dimensions placed automatically; a frame and a
// title block around them.
#include "velkora/ProductDrawing.h"

#include "Gdi/DeviceContext.h"
#include "PDraw/LineFont.h"
#include "velkora/DeviceContexts.h"
#include "velkora/PDraw.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace velkora::draw {

namespace {

constexpr double kSheetWidth = 420, kSheetHeight = 297; // A3 landscape, mm
// Where the views stand on the sheet (paper mm of the points looked at).
constexpr double kFrontX = 135, kFrontY = 72, kSideX = 340, kTopY = 190;
// The title block's full size.
constexpr double kBlockWidth = 180, kBlockHeight = 56;
// The smallest page a sheet is laid out on: a title block whose fixed cells
// keep room for the names, and two rows of views with their dimensions.
constexpr double kMinPageWidth = 150, kMinPageHeight = 170;

// The unit in model mm: x along it from the casing's back end, y across
// (y < 0 in front), z up from its bottom.
struct Unit {
    explicit Unit(const ProductShape& s) : shape(s) {}
    const ProductShape& shape;
    double length() const { return shape.casing[0]; }
    double width() const { return shape.casing[1]; }
    double height() const { return shape.casing[2]; }
    bool inlet() const { return shape.inletDiameter > 0 && shape.inletLength > 0; }
    bool outlet() const {
        return shape.outlet[0] > 0 && shape.outlet[1] > 0 && shape.outlet[2] > 0;
    }
    bool outletSpigot() const {
        return !outlet() && shape.outletDiameter > 0 && shape.outletLength > 0;
    }
    // Across it: the casing or a wider outlet flange.
    double across() const { return std::max(width(), outlet() ? shape.outlet[1] : 0.0); }
    double axis() const { return shape.axisHeight > 0 ? shape.axisHeight : height() / 2; }
    double start() const { return inlet() ? -shape.inletLength : 0; }
    double end() const {
        return length() + (outlet() ? shape.outlet[0] : outletSpigot() ? shape.outletLength : 0);
    }
    // The centre of the unit's extents; every view looks at it.
    void lookAt(double at[3]) const {
        at[0] = (start() + end()) / 2;
        at[1] = 0;
        at[2] = height() / 2;
    }
};

// Host parts the objects stand for.
constexpr int kPartCasing = 1, kPartSpigot = 2, kPartFlange = 3, kPartOutletSpigot = 4;

// Pens: outlines 0.5 mm, details of the unit (its hatch) and dimensions
// 0.25 mm, centre lines; the sheet's frame and title block in both widths.
// Each draws lines of its role (a DXF drawing's layers).
enum Pen {
    kProductPenOutline = 1,
    kProductPenDetail,
    kProductPenDimension,
    kProductPenCentre,
    kProductPenFrame,
    kProductPenFrameThin,
    kProductPenLast = kProductPenFrameThin
};

// Paper millimetres on the device: x to the right, y down from the top.
struct Paper {
    double k = 1; // pixels a millimetre
    double left = 0, top = 0;

    int32_t x(double mm) const { return static_cast<int32_t>(std::lround(left + mm * k)); }
    int32_t y(double mm) const { return static_cast<int32_t>(std::lround(top + mm * k)); }
};

class Pens {
public:
    explicit Pens(double k) {
        using enum gdi::LineRole;
        const int thick = std::max(2, static_cast<int>(std::lround(0.5 * k)));
        const int thin = std::max(1, static_cast<int>(std::lround(0.25 * k)));
        const auto pen = [](gdi::LineRole role, uint32_t style, int width) {
            return gdi::CreateRolePen(role, style, width, gdi::RGB(0, 0, 0));
        };
        pens_[kProductPenOutline] = pen(Outline, gdi::PS_SOLID, thick);
        pens_[kProductPenDetail] = pen(Outline, gdi::PS_SOLID, thin);
        pens_[kProductPenDimension] = pen(Dimension, gdi::PS_SOLID, thin);
        pens_[kProductPenCentre] = pen(Centre, gdi::PS_DASHDOT, thin);
        pens_[kProductPenFrame] = pen(Frame, gdi::PS_SOLID, thick);
        pens_[kProductPenFrameThin] = pen(Frame, gdi::PS_SOLID, thin);
    }
    ~Pens() {
        for (gdi::HPEN pen : pens_)
            if (pen) gdi::DeleteObject(pen);
    }
    Pens(const Pens&) = delete;
    Pens& operator=(const Pens&) = delete;

    gdi::HPEN get(int pen) const { return pen >= 1 && pen <= kProductPenLast ? pens_[pen] : 0; }

    // The drawing states' pen machinery: the pens made here.
    static gdi::HPEN create(PDraw& draw, int pen) {
        return static_cast<const Pens*>(draw.GetCustomPointer())->get(pen);
    }
    static gdi::HBRUSH noBrush(PDraw&, int) { return 0; }

private:
    gdi::HPEN pens_[kProductPenLast + 1] = {};
};

// One view: the eye, where it lies on the paper and what it dimensions.
struct ViewSpec {
    double eyeDir[3];
    double up[3];
    double centreX, centreY;         // paper mm of the point looked at
    double left, top, right, bottom; // paper mm the view may use
};

// Where everything stands on a sheet of `width` x `height` mm: the frame 20
// mm from the left edge and 10 mm from the others, the title block in its
// bottom right corner, the three views (front, from the left, from above)
// with their titles, and the scale they are drawn at.
struct SheetLayout {
    double width = kSheetWidth, height = kSheetHeight;
    double blockWidth = kBlockWidth;
    ViewSpec views[3];
    double captions[3][2]; // baseline centres of the views' titles
    double scale = 1;      // 1:n

    double frameRight() const { return width - 10; }
    double frameBottom() const { return height - 10; }
};

// First-angle: the view from the left to the right of the front view, the
// view from above below it.
constexpr double kFront[2][3] = {{0, 1, 0}, {0, 0, 1}}, kLeft[2][3] = {{1, 0, 0}, {0, 0, 1}},
                 kAbove[2][3] = {{0, 0, -1}, {0, 1, 0}};

ViewSpec view(const double (&eye)[2][3], double centreX, double centreY, double left, double top,
              double right, double bottom) {
    return {{eye[0][0], eye[0][1], eye[0][2]},
            {eye[1][0], eye[1][1], eye[1][2]},
            centreX,
            centreY,
            left,
            top,
            right,
            bottom};
}

constexpr double kScales[] = {1, 2, 5, 10, 20, 50};
constexpr double kLastScale = 100;

// The largest usual scale (1:n) at which the three views with their
// dimensions fit their places on the A3 sheet: along the unit 190 mm of
// paper (the front view and the view from above, clear of the title block),
// its height 80 mm (the front view and its dimension lines below it), across
// it 80 mm (the view from the left, and the view from above between the
// front view's title and its own).
double a3Scale(const Unit& u) {
    for (double n : kScales)
        if ((u.end() - u.start()) / n <= 190 && u.height() / n <= 80 && u.across() / n <= 80)
            return n;
    return kLastScale;
}

// The A3 sheet: the views at fixed places.
SheetLayout a3Layout(const Unit& u) {
    SheetLayout s;
    s.views[0] = view(kFront, kFrontX, kFrontY, 22, 12, 255, 138);
    s.views[1] = view(kLeft, kSideX, kFrontY, 255, 12, 408, 138);
    s.views[2] = view(kAbove, kFrontX, kTopY, 22, 138, 255, 285);
    s.captions[0][0] = s.captions[2][0] = kFrontX, s.captions[1][0] = kSideX;
    s.captions[0][1] = s.captions[1][1] = 134, s.captions[2][1] = 244;
    s.scale = a3Scale(u);
    return s;
}

// Paper a view's dimensions and title take beside and below it.
constexpr double kDimensionRoomX = 30, kDimensionRoomY = 40;
// A view's title below its edge, clear of two levels of dimensions.
constexpr double kCaptionBelow = 32;

// A sheet of any size: the title block as wide as the frame allows up to
// its full width, the views above it at the largest usual scale at which
// they fit there, the paper to spare shared between them.
SheetLayout pageLayout(const Unit& u, double width, double height) {
    SheetLayout s;
    s.width = width, s.height = height;
    s.blockWidth = std::min(kBlockWidth, s.frameRight() - 20);
    const double left = 22, top = 12, right = width - 12,
                 bottom = s.frameBottom() - kBlockHeight - 2;
    const auto paper = [&](double n) {
        return std::array{(u.end() - u.start()) / n, u.height() / n, u.across() / n};
    };
    s.scale = kLastScale;
    for (double n : kScales) {
        const auto [along, high, across] = paper(n);
        if (along + across + 2 * kDimensionRoomX <= right - left &&
            high + across + 2 * kDimensionRoomY <= bottom - top) {
            s.scale = n;
            break;
        }
    }
    const auto [along, high, across] = paper(s.scale);
    // The spare paper across the sheet: the front view and the view from
    // above below it have dimensions on both sides (3/10 each), the view
    // from the left on its right (3/10) and hardly any on its left (1/10).
    const double spare = right - left - along - across;
    const double splitX = left + along + spare * 6 / 10;
    const double frontX = left + spare * 3 / 10 + along / 2;
    const double sideX = splitX + spare / 10 + across / 2;
    const double splitY = top + high + (bottom - top - high - across) / 2;
    const double frontY = (top + splitY) / 2 - 6, aboveY = (splitY + bottom) / 2 - 4;
    s.views[0] = view(kFront, frontX, frontY, left, top, splitX, splitY);
    s.views[1] = view(kLeft, sideX, frontY, splitX, top, right, splitY);
    s.views[2] = view(kAbove, frontX, aboveY, left, splitY, splitX, bottom);
    s.captions[0][0] = s.captions[2][0] = frontX, s.captions[1][0] = sideX;
    s.captions[0][1] = s.captions[1][1] = frontY + high / 2 + kCaptionBelow,
    s.captions[2][1] = std::min(bottom - 2, aboveY + across / 2 + 20);
    return s;
}

// An object standing for a part: a box of `size` in a system at `origin`
// with x along `xAxis` and z up.
long partObject(PDraw& draw, int type, int hPart, const double origin[3], const double size[3]) {
    const long h = draw.CreateObj();
    Cgm_coordsystem ecs = {
        {1, 0, 0, origin[0]}, {0, 1, 0, origin[1]}, {0, 0, 1, origin[2]}, {0, 0, 0, 1}};
    draw.SetIntAtt(h, DRATT_PRIMTYPE, type);
    draw.SetCSAtt(h, DRATT_ECS, ecs);
    draw.SetPointAtt(h, DRATT_DIM, size);
    draw.SetIntAtt(h, DRATT_HPART, hPart);
    draw.MinMaxSetECSCube(h, size);
    return h;
}

class UnitDrawing {
public:
    UnitDrawing(PDraw& draw, const Unit& unit, double scale)
        : draw_(draw), u_(unit), scale_(scale) {}

    bool ok() const { return ok_; }

    // The objects the dimensions refer to, and the unit drawn.
    void model(const double eyeDir[3]) {
        const ProductShape& s = u_.shape;
        const double casingCentre[3] = {u_.length() / 2, 0, u_.height() / 2};
        partObject(draw_, p3dCube, kPartCasing, casingCentre, s.casing);
        draw_.SetPen(kProductPenOutline);
        check(draw_.DrawCube(casingCentre, s.casing));
        const double along[3] = {1, 0, 0}, up[3] = {0, 0, 1};
        if (u_.inlet()) {
            const double spigotCentre[3] = {-s.inletLength / 2, 0, u_.axis()};
            const double spigotSize[3] = {s.inletLength, s.inletDiameter, s.inletDiameter};
            partObject(draw_, p3dRoundDuctConn, kPartSpigot, spigotCentre, spigotSize);
            check(draw_.DrawTube(spigotCentre, along, s.inletLength, s.inletDiameter / 2, true));
        }
        if (u_.outlet()) {
            const double flangeCentre[3] = {u_.length() + s.outlet[0] / 2, 0, u_.axis()};
            partObject(draw_, p3dRectDuctConn, kPartFlange, flangeCentre, s.outlet);
            const double at[3] = {u_.length(), 0, u_.axis()};
            check(draw_.DrawConnframe(at, along, up, s.outlet[0], s.outlet[1], s.outlet[2],
                                      s.outletWall));
        }
        if (u_.outletSpigot()) {
            const double centre[3] = {u_.length() + s.outletLength / 2, 0, u_.axis()};
            const double size[3] = {s.outletLength, s.outletDiameter, s.outletDiameter};
            partObject(draw_, p3dRoundDuctConn, kPartOutletSpigot, centre, size);
            check(draw_.DrawTube(centre, along, s.outletLength, s.outletDiameter / 2, true));
        }
        if (s.serviceHatch) serviceHatch();
        if (u_.inlet()) centreLines(eyeDir);
    }

    // The requests of the three views, each for the face it shows.
    void dimensions() {
        const long style = draw_.DimCreateDimStyle(0, 8, 8, 1.5 * scale_, 1, 3.5 * scale_);
        // Front: the chain along the unit, its total, the casing's height.
        if (u_.inlet())
            check(draw_.DimInsertBoxLengthDimensions(kPartSpigot, DR_FACE_YNEG, DR_DIMGROUP_DETAIL,
                                                     style));
        check(draw_.DimInsertBoxLengthDimensions(kPartCasing, DR_FACE_YNEG, DR_DIMGROUP_DETAIL,
                                                 style));
        if (u_.outlet())
            check(draw_.DimInsertBoxLengthDimensions(kPartFlange, DR_FACE_YNEG, DR_DIMGROUP_DETAIL,
                                                     style));
        if (u_.outletSpigot())
            check(draw_.DimInsertBoxLengthDimensions(kPartOutletSpigot, DR_FACE_YNEG,
                                                     DR_DIMGROUP_DETAIL, style));
        if (u_.inlet() || u_.outlet() || u_.outletSpigot())
            check(draw_.DimInsertBoxLengthDimensions(0, DR_FACE_YNEG, DR_DIMGROUP_TOTAL, style));
        check(
            draw_.DimInsertBoxHeightDimensions(kPartCasing, DR_FACE_YNEG, DR_DIMGROUP_PART, style));
        // From the left: the width, the inlet's diameter across its end and
        // the height of its axis.
        check(
            draw_.DimInsertBoxWidthDimensions(kPartCasing, DR_FACE_XNEG, DR_DIMGROUP_PART, style));
        if (u_.inlet()) inletDimensions(style);
        // From above: the outlet flange's width.
        if (u_.outlet())
            check(draw_.DimInsertBoxWidthDimensions(kPartFlange, DR_FACE_ZPOS, DR_DIMGROUP_DETAIL,
                                                    style));
    }

    void inletDimensions(long style) {
        const double r = u_.shape.inletDiameter / 2 * std::numbers::sqrt2 / 2;
        const double low[3] = {r, -r, 0}, high[3] = {-r, r, 0};
        const long diameter = draw_.DimInsertFixedLineDimension(
            DRSNAPPOINT_FACE_XNEG, kPartSpigot, low, DRSNAPPOINT_FACE_XNEG, kPartSpigot, high,
            DR_FACE_XNEG, DR_DIMGROUP_DETAIL, "\xD8<>", style);
        check(diameter);
        draw_.SetIntAtt(diameter, 1124, 16);
        draw_.SetIntAtt(diameter, 1125, 16);
        draw_.SetIntAtt(diameter, 1121, 5);
        const long axis = draw_.DimInsertRectangularDimension(
            DRSNAPPOINT_CORNER1, kPartCasing, nullptr, DRSNAPPOINT_CENTRE, kPartSpigot, nullptr,
            DR_FACE_XNEG, DR_DIMGROUP_DETAIL, nullptr, style);
        check(axis);
        draw_.SetIntAtt(axis, 1127, 1);
    }

    void placeDimensions() {
        CDimensionsSettings s;
        s.firstDistance = 12 * scale_;
        s.levelDistance = 9 * scale_;
        s.extensionLines = 1;
        s.shortLength = 12 * scale_;
        check(draw_.DimAutoUpdateDimensions(1, &s, nullptr));
        check(draw_.DimDrawDimLines_v2(kProductPenDimension, kProductPenDimension,
                                       kProductPenDimension));
    }

private:
    void check(long result) { ok_ = ok_ && result >= 0; }

    // A hatch on the front: its outline and four screws.
    void serviceHatch() {
        draw_.SetPen(kProductPenDetail);
        const double y = -u_.width() / 2;
        const double hatch[4][3] = {{150, y, 60}, {650, y, 60}, {650, y, 240}, {150, y, 240}};
        check(draw_.DrawPolyline(4, hatch, true));
        // In the plane of the front (x along, y up).
        const double origin[3] = {0, y, 0}, x[3] = {1, 0, 0}, up[3] = {0, 0, 1}, z[3] = {0, -1, 0};
        draw_.PushCS();
        draw_.TranslateCS(origin);
        draw_.AxelsCS(x, up, z);
        const double screws[4][2] = {{170, 80}, {630, 80}, {630, 220}, {170, 220}};
        for (const auto& at : screws) {
            const double c[3] = {at[0], at[1], 0};
            check(draw_.DrawCircle(c, 6));
        }
        draw_.PopCS();
    }

    // The inlet's axis where it runs across the view, the cross of its
    // centre where the view looks along it. Centre lines are seen through
    // the solids: they are drawn in front of the unit, moved towards the
    // viewer.
    void centreLines(const double eyeDir[3]) {
        draw_.SetPen(kProductPenCentre);
        draw_.PushCS();
        const double toViewer[3] = {-1000 * eyeDir[0], -1000 * eyeDir[1], -1000 * eyeDir[2]};
        draw_.TranslateCS(toViewer);
        const double overhang = 4 * scale_, x = -u_.shape.inletLength, h = u_.axis();
        if (std::fabs(eyeDir[0]) < 0.5) {
            // Through the outlet spigot too: the duct's axis.
            const double to = u_.outletSpigot() ? u_.end() : 0;
            const double a[3] = {x - overhang, 0, h}, b[3] = {to + overhang, 0, h};
            check(draw_.DrawLine(a, b));
        } else {
            const double reach = u_.shape.inletDiameter / 2 + overhang;
            const double h1[3] = {x, -reach, h}, h2[3] = {x, reach, h};
            const double v1[3] = {x, 0, h - reach}, v2[3] = {x, 0, h + reach};
            check(draw_.DrawLine(h1, h2));
            check(draw_.DrawLine(v1, v2));
        }
        draw_.PopCS();
    }

    PDraw& draw_;
    const Unit& u_;
    double scale_;
    bool ok_ = true;
};

bool drawView(gdi::HDC dc, const Paper& paper, const Pens& pens, const ViewSpec& v, int id,
              const Unit& u, double scale) {
    PDraw draw(id, DR_MODE_ACTIVE2D, DR_MODE_ACTIVE2D);
    draw.SetHDC(dc);
    draw.SetCustomPointer(const_cast<Pens*>(&pens));
    draw.SetFunction_CreatePen(Pens::create);
    draw.SetFunction_CreateBrush(Pens::noBrush);
    const double devMin[3] = {paper.x(2 * v.centreX - v.right) * 1.0,
                              paper.y(2 * v.centreY - v.bottom) * 1.0, 0};
    const double devMax[3] = {paper.x(v.right) * 1.0, paper.y(v.bottom) * 1.0, 0};
    draw.SetDevice(devMin, devMax, 1);
    draw.SetScale(paper.k / scale);
    double lookAt[3];
    u.lookAt(lookAt);
    draw.SetViewpoint(lookAt, v.eyeDir, v.up);
    const double clipMin[3] = {static_cast<double>(paper.x(v.left)),
                               static_cast<double>(paper.y(v.top)), 0};
    draw.SetClipping(true, clipMin, devMax);
    UnitDrawing unit(draw, u, scale);
    unit.model(v.eyeDir);
    unit.dimensions();
    unit.placeDimensions();
    const bool painted = draw.A2DrawHDC() == 0;
    draw.SetPen(0);
    return unit.ok() && painted;
}

// The sheet: frame, view titles, title block and the projection symbol,
// drawn in paper millimetres.
class ProductSheet {
public:
    ProductSheet(gdi::HDC dc, const Paper& paper, const Pens& pens, const ProductShape& shape,
                 const SheetLayout& layout)
        : dc_(dc), paper_(paper), pens_(pens), shape_(shape), layout_(layout) {}

    bool ok() const { return ok_; }

    void pen(int pen) { dc_->SelectObject(pens_.get(pen)); }

    void line(double x1, double y1, double x2, double y2) {
        const gdi::POINT points[2] = {{paper_.x(x1), paper_.y(y1)}, {paper_.x(x2), paper_.y(y2)}};
        ok_ = dc_->Polyline(points, 2) && ok_;
    }

    void box(double left, double top, double right, double bottom) {
        const gdi::POINT points[5] = {{paper_.x(left), paper_.y(top)},
                                      {paper_.x(right), paper_.y(top)},
                                      {paper_.x(right), paper_.y(bottom)},
                                      {paper_.x(left), paper_.y(bottom)},
                                      {paper_.x(left), paper_.y(top)}};
        ok_ = dc_->Polyline(points, 5) && ok_;
    }

    // A line-font text of capital height `height` mm with its baseline at y,
    // condensed when it is wider than `room` mm.
    void text(double x, double y, double height, std::string_view codes,
              uint32_t alignment = gdi::TA_BASELINE | gdi::TA_LEFT, double room = 0) {
        LineFontPlacement placement;
        placement.reference = {paper_.left + x * paper_.k, paper_.top + y * paper_.k};
        placement.alignment = alignment;
        LineFontMetrics metrics =
            LineFontMetrics::forSize(height * paper_.k, 0, 0.2 * height * paper_.k);
        const double width = lineFontTextWidth(codes, metrics);
        if (room > 0 && width > room * paper_.k) {
            metrics.widthUnit *= room * paper_.k / width;
            metrics.spacing *= room * paper_.k / width;
        }
        ok_ = drawLineFont(*dc_, codes, metrics, placement) && ok_;
    }

    void circle(double x, double y, double r) {
        const gdi::HGDIOBJ brush = dc_->SelectObject(gdi::GetStockObject(gdi::NULL_BRUSH));
        ok_ = dc_->Ellipse(paper_.x(x - r), paper_.y(y - r), paper_.x(x + r) + 1,
                           paper_.y(y + r) + 1) &&
              ok_;
        dc_->SelectObject(brush);
    }

    void frame() {
        pen(kProductPenFrame);
        box(20, 10, layout_.frameRight(), layout_.frameBottom());
        pen(kProductPenFrameThin);
        box(5, 5, layout_.width - 5, layout_.height - 5);
    }

    void captions() {
        pen(kProductPenFrameThin);
        const char* titles[] = {"FRONT VIEW", "VIEW FROM THE LEFT", "VIEW FROM ABOVE"};
        for (int i = 0; i < 3; ++i)
            text(layout_.captions[i][0], layout_.captions[i][1], 3.5, titles[i],
                 gdi::TA_BASELINE | gdi::TA_CENTER);
    }

    // The title block in the bottom right corner, 180 x 56 mm or narrower:
    // the drawing number's cell and the projection symbol's keep their
    // widths, the other cells share the rest.
    void titleBlock() {
        const double right = layout_.frameRight(), bottom = layout_.frameBottom();
        const double left = right - layout_.blockWidth, top = bottom - kBlockHeight;
        const double symbol = right - 35, number = right - 55;
        // The columns of names, material and tolerances, 60, 50 and 35 mm
        // wide on A3, give up 5/8, 9/40 and 3/20 of the narrowing.
        const double narrowing = kBlockWidth - layout_.blockWidth;
        const double material = left + 60 - narrowing * 5 / 8;
        const double tolerances = material + 50 - narrowing * 9 / 40;
        const double name = left + 22 - narrowing / 8;
        pen(kProductPenFrame);
        box(left, top, right, bottom);
        pen(kProductPenFrameThin);
        // Rows; the last column holds the projection symbol over three rows.
        const double row[] = {top + 10, top + 28, top + 37, top + 46};
        for (double y : row)
            line(left, y, y > top + 28 ? symbol : right, y);
        line(material, top + 28, material, bottom);
        line(tolerances, top + 28, tolerances, bottom);
        line(symbol, top + 28, symbol, bottom);
        line(number, top, number, top + 28);

        text(left + 3, top + 7, 5, "VELKORA AIR");
        text(number + 3, top + 7, 2.5, "Drawing no.");
        text(right - 3, top + 7.5, 3.5, shape_.drawingNumber, gdi::TA_BASELINE | gdi::TA_RIGHT);
        constexpr uint32_t kLeft = gdi::TA_BASELINE | gdi::TA_LEFT;
        text(left + 3, top + 17, 5, shape_.name, kLeft, number - left - 6);
        text(left + 3, top + 24.5, 3.5, shape_.description, kLeft, number - left - 6);
        text(number + 3, top + 17, 2.5, "Scale");
        const std::string scale = "1:" + std::to_string(static_cast<int>(layout_.scale));
        text(right - 3, top + 17.5, 3.5, scale, gdi::TA_BASELINE | gdi::TA_RIGHT);
        text(number + 3, top + 25, 2.5, "Sheet");
        text(right - 3, top + 25.5, 3.5, "1 / 1", gdi::TA_BASELINE | gdi::TA_RIGHT);

        // Names and signatures.
        const char* labels[] = {"Drawn", "Checked", "Approved"};
        const std::string names[] = {shape_.drawnBy, "", ""};
        const double bands[] = {row[1], row[2], row[3], bottom};
        for (int i = 0; i < 3; ++i) {
            text(left + 3, bands[i] + 6, 2.5, labels[i]);
            text(name, bands[i + 1] - 2.5, 3, names[i], kLeft, material - name - 2);
        }
        text(material + 3, row[1] + 6, 2.5, "Material");
        text(material + 3, row[2] + 6.5, 3, shape_.material, kLeft, tolerances - material - 6);
        text(material + 3, row[3] + 6.5, 3, shape_.mass, kLeft, tolerances - material - 6);
        text(tolerances + 3, row[1] + 6, 2.5, "Tolerances");
        text(tolerances + 3, row[2] + 6.5, 3, "ISO 2768-m");
        text(tolerances + 3, row[3] + 6.5, 2.5, "Dimensions in mm");
        projectionSymbol(symbol + 17.5, top + 42);
    }

    // First-angle projection: a truncated cone from the side, its small end
    // on the left, and its view from the left on the right.
    void projectionSymbol(double x, double y) {
        pen(kProductPenFrameThin);
        const double h = 4.5, l = 9, a = x - 14, b = a + l;
        line(a, y - h / 2, b, y - h);
        line(b, y - h, b, y + h);
        line(b, y + h, a, y + h / 2);
        line(a, y + h / 2, a, y - h / 2);
        circle(x + 6, y, h);
        circle(x + 6, y, h / 2);
        pen(kProductPenCentre);
        line(x - 16, y, x + 12.5, y);
        line(x + 6, y - h - 2, x + 6, y + h + 2);
    }

private:
    gdi::HDC dc_;
    const Paper& paper_;
    const Pens& pens_;
    const ProductShape& shape_;
    const SheetLayout& layout_;
    bool ok_ = true;
};

} // namespace

bool DrawProductDrawing(gdi::HDC dc, int width, int height, const ProductShape& shape,
                        double devicePixelsPerMm) {
    if (!dc || width < 1 || height < 1 ||
        !(shape.casing[0] > 0 && shape.casing[1] > 0 && shape.casing[2] > 0))
        return false;
    const Unit unit(shape);
    Paper paper;
    SheetLayout layout;
    if (devicePixelsPerMm > 0) {
        // The device is the page: the sheet is its size in millimetres.
        if (!std::isfinite(devicePixelsPerMm) || width / devicePixelsPerMm < kMinPageWidth ||
            height / devicePixelsPerMm < kMinPageHeight)
            return false;
        paper.k = devicePixelsPerMm;
        layout = pageLayout(unit, width / paper.k, height / paper.k);
    } else {
        // The A3 sheet as large as the device allows, centred.
        paper.k = std::min(width / kSheetWidth, height / kSheetHeight);
        paper.left = (width - kSheetWidth * paper.k) / 2;
        paper.top = (height - kSheetHeight * paper.k) / 2;
        layout = a3Layout(unit);
    }
    Pens pens(paper.k);
    bool ok = true;
    for (int i = 0; i < 3; ++i)
        ok = drawView(dc, paper, pens, layout.views[i], 20 + i, unit, layout.scale) && ok;

    ProductSheet sheet(dc, paper, pens, shape, layout);
    sheet.frame();
    sheet.captions();
    sheet.titleBlock();
    dc->SelectObject(gdi::GetStockObject(gdi::BLACK_PEN));
    return ok && sheet.ok();
}

bool DrawProductDrawingDxf(PDxf* dxf, const ProductShape& shape) {
    // A device pixel is a hundredth of a model millimetre: the sheet is n
    // times its size at 1:n, and the views' points, whole or half model
    // millimetres, fall on whole pixels.
    constexpr double kModelMmPerPixel = 0.01;
    const double pixelsPerMm = a3Scale(Unit(shape)) / kModelMmPerPixel;
    const gdi::DeviceCaps caps{static_cast<int32_t>(std::lround(kSheetWidth * pixelsPerMm)),
                               static_cast<int32_t>(std::lround(kSheetHeight * pixelsPerMm)),
                               static_cast<int32_t>(std::lround(25.4 * pixelsPerMm)),
                               static_cast<int32_t>(std::lround(25.4 * pixelsPerMm)),
                               24,
                               gdi::DT_RASPRINTER};
    const gdi::OwnedDC dc = gdi::CreateDxfDC(dxf, caps, kModelMmPerPixel);
    return dc && DrawProductDrawing(dc.get(), caps.width, caps.height, shape);
}

} // namespace velkora::draw
