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
#include <cmath>
#include <numbers>
#include <string>

namespace velkora::draw {

namespace {

constexpr double kSheetWidth = 420, kSheetHeight = 297; // A3 landscape, mm
// Where the views stand on the sheet (paper mm of the points looked at).
constexpr double kFrontX = 135, kFrontY = 72, kSideX = 340, kTopY = 190;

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

// The largest usual scale (1:n) at which the three views with their
// dimensions fit their places on the sheet: along the unit 190 mm of paper
// (the front view and the view from above, clear of the title block), its
// height 80 mm (the front view and its dimension lines below it), across it
// 80 mm (the view from the left, and the view from above between the front
// view's title and its own).
// `printed` is the printed page's millimetres in a millimetre of the sheet:
// the scale holds on the printed page.
double scaleFor(const Unit& u, double printed) {
    const double across = std::max(u.width(), u.outlet() ? u.shape.outlet[1] : 0.0);
    for (double n : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0}) {
        const double sheet = n * printed; // model mm in a mm of the sheet
        if ((u.end() - u.start()) / sheet <= 190 && u.height() / sheet <= 80 &&
            across / sheet <= 80)
            return n;
    }
    return 100;
}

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
                 double scale)
        : dc_(dc), paper_(paper), pens_(pens), shape_(shape), scale_(scale) {}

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

    // A line-font text of capital height `height` mm with its baseline at y.
    void text(double x, double y, double height, std::string_view codes,
              uint32_t alignment = gdi::TA_BASELINE | gdi::TA_LEFT) {
        LineFontPlacement placement;
        placement.reference = {paper_.left + x * paper_.k, paper_.top + y * paper_.k};
        placement.alignment = alignment;
        const LineFontMetrics metrics =
            LineFontMetrics::forSize(height * paper_.k, 0, 0.2 * height * paper_.k);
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
        box(20, 10, kSheetWidth - 10, kSheetHeight - 10);
        pen(kProductPenFrameThin);
        box(5, 5, kSheetWidth - 5, kSheetHeight - 5);
    }

    // The title block in the bottom right corner, 180 x 56 mm.
    void titleBlock() {
        const double right = kSheetWidth - 10, bottom = kSheetHeight - 10;
        const double left = right - 180, top = bottom - 56;
        pen(kProductPenFrame);
        box(left, top, right, bottom);
        pen(kProductPenFrameThin);
        // Rows; the last column holds the projection symbol over three rows.
        const double row[] = {top + 10, top + 28, top + 37, top + 46};
        for (double y : row)
            line(left, y, y > top + 28 ? left + 145 : right, y);
        line(left + 60, top + 28, left + 60, bottom);
        line(left + 110, top + 28, left + 110, bottom);
        line(left + 145, top + 28, left + 145, bottom);
        line(left + 125, top, left + 125, top + 28);

        text(left + 3, top + 7, 5, "VELKORA AIR");
        text(left + 128, top + 7, 2.5, "Drawing no.");
        text(right - 3, top + 7.5, 3.5, shape_.drawingNumber, gdi::TA_BASELINE | gdi::TA_RIGHT);
        text(left + 3, top + 17, 5, shape_.name);
        text(left + 3, top + 24.5, 3.5, shape_.description);
        text(left + 128, top + 17, 2.5, "Scale");
        const std::string scale = "1:" + std::to_string(static_cast<int>(scale_));
        text(right - 3, top + 17.5, 3.5, scale, gdi::TA_BASELINE | gdi::TA_RIGHT);
        text(left + 128, top + 25, 2.5, "Sheet");
        text(right - 3, top + 25.5, 3.5, "1 / 1", gdi::TA_BASELINE | gdi::TA_RIGHT);

        // Names and signatures.
        const char* labels[] = {"Drawn", "Checked", "Approved"};
        const std::string names[] = {shape_.drawnBy, "", ""};
        const double bands[] = {row[1], row[2], row[3], bottom};
        for (int i = 0; i < 3; ++i) {
            text(left + 3, bands[i] + 6, 2.5, labels[i]);
            text(left + 22, bands[i + 1] - 2.5, 3, names[i]);
        }
        text(left + 63, row[1] + 6, 2.5, "Material");
        text(left + 63, row[2] + 6.5, 3, shape_.material);
        text(left + 63, row[3] + 6.5, 3, shape_.mass);
        text(left + 113, row[1] + 6, 2.5, "Tolerances");
        text(left + 113, row[2] + 6.5, 3, "ISO 2768-m");
        text(left + 113, row[3] + 6.5, 2.5, "Dimensions in mm");
        projectionSymbol(left + 162.5, top + 42);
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
    double scale_;
    bool ok_ = true;
};

} // namespace

bool DrawProductDrawing(gdi::HDC dc, int width, int height, const ProductShape& shape,
                        double devicePixelsPerMm) {
    if (!dc || width < 1 || height < 1 ||
        !(shape.casing[0] > 0 && shape.casing[1] > 0 && shape.casing[2] > 0))
        return false;
    // The sheet as large as the device allows, centred.
    Paper paper;
    paper.k = std::min(width / kSheetWidth, height / kSheetHeight);
    paper.left = (width - kSheetWidth * paper.k) / 2;
    paper.top = (height - kSheetHeight * paper.k) / 2;
    Pens pens(paper.k);
    const Unit unit(shape);
    // A sheet shrunk onto a smaller page: the stated scale is the printed one.
    const double printed = devicePixelsPerMm > 0 ? paper.k / devicePixelsPerMm : 1;
    const double scale = scaleFor(unit, printed);

    // First-angle: the view from the left to the right of the front view,
    // the view from above below it.
    const ViewSpec views[] = {
        {{0, 1, 0}, {0, 0, 1}, kFrontX, kFrontY, 22, 12, 255, 138},
        {{1, 0, 0}, {0, 0, 1}, kSideX, kFrontY, 255, 12, 408, 138},
        {{0, 0, -1}, {0, 1, 0}, kFrontX, kTopY, 22, 138, 255, 285},
    };
    bool ok = true;
    for (int i = 0; i < 3; ++i)
        ok = drawView(dc, paper, pens, views[i], 20 + i, unit, scale * printed) && ok;

    ProductSheet sheet(dc, paper, pens, shape, scale);
    sheet.frame();
    sheet.pen(kProductPenFrameThin);
    sheet.text(kFrontX, 134, 3.5, "FRONT VIEW", gdi::TA_BASELINE | gdi::TA_CENTER);
    sheet.text(kSideX, 134, 3.5, "VIEW FROM THE LEFT", gdi::TA_BASELINE | gdi::TA_CENTER);
    sheet.text(kFrontX, 244, 3.5, "VIEW FROM ABOVE", gdi::TA_BASELINE | gdi::TA_CENTER);
    sheet.titleBlock();
    dc->SelectObject(gdi::GetStockObject(gdi::BLACK_PEN));
    return ok && sheet.ok();
}

bool DrawProductDrawingDxf(PDxf* dxf, const ProductShape& shape) {
    // A device pixel is a hundredth of a model millimetre: the sheet is n
    // times its size at 1:n, and the views' points, whole or half model
    // millimetres, fall on whole pixels.
    constexpr double kModelMmPerPixel = 0.01;
    const double pixelsPerMm = scaleFor(Unit(shape), 1) / kModelMmPerPixel;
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
