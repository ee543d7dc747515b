// The product drawing of the drawing engine's samples: an air terminal unit
// (a box-shaped casing with a round inlet spigot and a rectangular outlet
// flange) on an A3 sheet in first-angle projection at 1:5: the front view,
// the view from the left beside it and the view from above below it, each
// painted as a hidden-line view with its dimensions placed automatically;
// a frame and a title block around them.
#include "PDraw/ProductSample.h"

#include "PDraw/LineFont.h"
#include "velkora/PDraw.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace velkora::draw {

namespace {

constexpr double kSheetWidth = 420, kSheetHeight = 297; // A3 landscape, mm
constexpr double kScale = 5;                            // 1:5

// The unit, in mm: x along it, y across (y < 0 in front), z up.
constexpr double kCasingCentre[3] = {400, 0, 150}, kCasingSize[3] = {800, 400, 300};
constexpr double kSpigotLength = 100, kSpigotDiameter = 198;
constexpr double kAxisHeight = 150;
constexpr double kFlangeLength = 30, kFlangeWidth = 360, kFlangeHeight = 260, kFlangeWall = 20;
// The centre of the unit's extents; every view looks at it.
constexpr double kLookAt[3] = {365, 0, 150};

// Host parts the objects stand for.
constexpr int kPartCasing = 1, kPartSpigot = 2, kPartFlange = 3;

// Pens: outlines 0.5 mm, dimensions and hatch 0.25 mm, centre lines.
enum Pen { kPenOutline = 1, kPenThin = 2, kPenCentre = 3 };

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
        const int thick = std::max(2, static_cast<int>(std::lround(0.5 * k)));
        const int thin = std::max(1, static_cast<int>(std::lround(0.25 * k)));
        pens_[kPenOutline] = gdi::CreatePen(gdi::PS_SOLID, thick, gdi::RGB(0, 0, 0));
        pens_[kPenThin] = gdi::CreatePen(gdi::PS_SOLID, thin, gdi::RGB(0, 0, 0));
        pens_[kPenCentre] = gdi::CreatePen(gdi::PS_DASHDOT, thin, gdi::RGB(0, 0, 0));
    }
    ~Pens() {
        for (gdi::HPEN pen : pens_)
            if (pen) gdi::DeleteObject(pen);
    }
    Pens(const Pens&) = delete;
    Pens& operator=(const Pens&) = delete;

    gdi::HPEN get(int pen) const { return pen >= 1 && pen <= kPenCentre ? pens_[pen] : 0; }

    // The drawing states' pen machinery: the pens made here.
    static gdi::HPEN create(PDraw& draw, int pen) {
        return static_cast<const Pens*>(draw.GetCustomPointer())->get(pen);
    }
    static gdi::HBRUSH noBrush(PDraw&, int) { return 0; }

private:
    gdi::HPEN pens_[kPenCentre + 1] = {};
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
    explicit UnitDrawing(PDraw& draw) : draw_(draw) {}

    bool ok() const { return ok_; }

    // The objects the dimensions refer to, and the unit drawn.
    void model(const double eyeDir[3]) {
        const double spigotCentre[3] = {-kSpigotLength / 2, 0, kAxisHeight};
        const double spigotSize[3] = {kSpigotLength, kSpigotDiameter, kSpigotDiameter};
        const double flangeCentre[3] = {kCasingSize[0] + kFlangeLength / 2, 0, kAxisHeight};
        const double flangeSize[3] = {kFlangeLength, kFlangeWidth, kFlangeHeight};
        partObject(draw_, p3dCube, kPartCasing, kCasingCentre, kCasingSize);
        partObject(draw_, p3dRoundDuctConn, kPartSpigot, spigotCentre, spigotSize);
        partObject(draw_, p3dRectDuctConn, kPartFlange, flangeCentre, flangeSize);

        draw_.SetPen(kPenOutline);
        check(draw_.DrawCube(kCasingCentre, kCasingSize));
        const double along[3] = {1, 0, 0}, up[3] = {0, 0, 1};
        check(draw_.DrawTube(spigotCentre, along, kSpigotLength, kSpigotDiameter / 2, true));
        const double outlet[3] = {kCasingSize[0], 0, kAxisHeight};
        check(draw_.DrawConnframe(outlet, along, up, kFlangeLength, kFlangeWidth, kFlangeHeight,
                                  kFlangeWall));
        serviceHatch();
        centreLines(eyeDir);
    }

    // The requests of the three views, each for the face it shows.
    void dimensions() {
        const long style = draw_.DimCreateDimStyle(0, 8, 8, 1.5 * kScale, 1, 3.5 * kScale);
        // Front: the chain along the unit, its total, the casing's height.
        check(draw_.DimInsertBoxLengthDimensions(kPartSpigot, DR_FACE_YNEG, DR_DIMGROUP_DETAIL,
                                                 style));
        check(draw_.DimInsertBoxLengthDimensions(kPartCasing, DR_FACE_YNEG, DR_DIMGROUP_DETAIL,
                                                 style));
        check(draw_.DimInsertBoxLengthDimensions(kPartFlange, DR_FACE_YNEG, DR_DIMGROUP_DETAIL,
                                                 style));
        check(draw_.DimInsertBoxLengthDimensions(0, DR_FACE_YNEG, DR_DIMGROUP_TOTAL, style));
        check(
            draw_.DimInsertBoxHeightDimensions(kPartCasing, DR_FACE_YNEG, DR_DIMGROUP_PART, style));
        // From the left: the width, the inlet's diameter across its end and
        // the height of its axis.
        check(
            draw_.DimInsertBoxWidthDimensions(kPartCasing, DR_FACE_XNEG, DR_DIMGROUP_PART, style));
        const double r = kSpigotDiameter / 2 * std::numbers::sqrt2 / 2;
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
        // From above: the outlet flange's width.
        check(draw_.DimInsertBoxWidthDimensions(kPartFlange, DR_FACE_ZPOS, DR_DIMGROUP_DETAIL,
                                                style));
    }

    void placeDimensions() {
        CDimensionsSettings s;
        s.firstDistance = 12 * kScale;
        s.levelDistance = 9 * kScale;
        s.extensionLines = 1;
        s.shortLength = 12 * kScale;
        check(draw_.DimAutoUpdateDimensions(1, &s, nullptr));
        check(draw_.DimDrawDimLines_v2(kPenThin, kPenThin, kPenThin));
    }

private:
    void check(long result) { ok_ = ok_ && result >= 0; }

    // A hatch on the front: its outline and four screws.
    void serviceHatch() {
        draw_.SetPen(kPenThin);
        const double y = kCasingCentre[1] - kCasingSize[1] / 2;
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
        draw_.SetPen(kPenCentre);
        draw_.PushCS();
        const double toViewer[3] = {-1000 * eyeDir[0], -1000 * eyeDir[1], -1000 * eyeDir[2]};
        draw_.TranslateCS(toViewer);
        const double overhang = 20, x = -kSpigotLength;
        if (std::fabs(eyeDir[0]) < 0.5) {
            const double a[3] = {x - overhang, 0, kAxisHeight}, b[3] = {overhang, 0, kAxisHeight};
            check(draw_.DrawLine(a, b));
        } else {
            const double reach = kSpigotDiameter / 2 + overhang;
            const double h1[3] = {x, -reach, kAxisHeight}, h2[3] = {x, reach, kAxisHeight};
            const double v1[3] = {x, 0, kAxisHeight - reach}, v2[3] = {x, 0, kAxisHeight + reach};
            check(draw_.DrawLine(h1, h2));
            check(draw_.DrawLine(v1, v2));
        }
        draw_.PopCS();
    }

    PDraw& draw_;
    bool ok_ = true;
};

bool drawView(gdi::HDC dc, const Paper& paper, const Pens& pens, const ViewSpec& v, int id) {
    PDraw draw(id, DR_MODE_ACTIVE2D, DR_MODE_ACTIVE2D);
    draw.SetHDC(dc);
    draw.SetCustomPointer(const_cast<Pens*>(&pens));
    draw.SetFunction_CreatePen(Pens::create);
    draw.SetFunction_CreateBrush(Pens::noBrush);
    const double devMin[3] = {paper.x(2 * v.centreX - v.right) * 1.0,
                              paper.y(2 * v.centreY - v.bottom) * 1.0, 0};
    const double devMax[3] = {paper.x(v.right) * 1.0, paper.y(v.bottom) * 1.0, 0};
    draw.SetDevice(devMin, devMax, 1);
    draw.SetScale(paper.k / kScale);
    draw.SetViewpoint(kLookAt, v.eyeDir, v.up);
    const double clipMin[3] = {static_cast<double>(paper.x(v.left)),
                               static_cast<double>(paper.y(v.top)), 0};
    draw.SetClipping(true, clipMin, devMax);
    UnitDrawing unit(draw);
    unit.model(v.eyeDir);
    unit.dimensions();
    unit.placeDimensions();
    const bool painted = draw.A2DrawHDC() == 0;
    draw.SetPen(0);
    return unit.ok() && painted;
}

// The sheet: frame, view titles, title block and the projection symbol,
// drawn in paper millimetres.
class Sheet {
public:
    Sheet(gdi::HDC dc, const Paper& paper, const Pens& pens)
        : dc_(dc), paper_(paper), pens_(pens) {}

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
        std::vector<gdi::POINT> points;
        for (int k = 0; k <= 48; ++k) {
            const double t = 2 * std::numbers::pi * k / 48;
            points.push_back({paper_.x(x + r * std::cos(t)), paper_.y(y + r * std::sin(t))});
        }
        ok_ = dc_->Polyline(points.data(), static_cast<int>(points.size())) && ok_;
    }

    void frame() {
        pen(kPenOutline);
        box(20, 10, kSheetWidth - 10, kSheetHeight - 10);
        pen(kPenThin);
        box(5, 5, kSheetWidth - 5, kSheetHeight - 5);
    }

    // The title block in the bottom right corner, 180 x 56 mm.
    void titleBlock() {
        const double right = kSheetWidth - 10, bottom = kSheetHeight - 10;
        const double left = right - 180, top = bottom - 56;
        pen(kPenOutline);
        box(left, top, right, bottom);
        pen(kPenThin);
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
        text(right - 3, top + 7.5, 3.5, "VK-4020-01", gdi::TA_BASELINE | gdi::TA_RIGHT);
        text(left + 3, top + 17, 5, "Air terminal unit VTU-200-800");
        text(left + 3, top + 24.5, 3.5,
             "Round inlet \xD8"
             "200, rectangular outlet 360 x 260");
        text(left + 128, top + 17, 2.5, "Scale");
        text(right - 3, top + 17.5, 3.5, "1:5", gdi::TA_BASELINE | gdi::TA_RIGHT);
        text(left + 128, top + 25, 2.5, "Sheet");
        text(right - 3, top + 25.5, 3.5, "1 / 1", gdi::TA_BASELINE | gdi::TA_RIGHT);

        // Names and signatures.
        const char* labels[] = {"Drawn", "Checked", "Approved"};
        const char* names[] = {"A. Niemi", "", ""};
        const double bands[] = {row[1], row[2], row[3], bottom};
        for (int i = 0; i < 3; ++i) {
            text(left + 3, bands[i] + 6, 2.5, labels[i]);
            text(left + 22, bands[i + 1] - 2.5, 3, names[i]);
        }
        text(left + 63, row[1] + 6, 2.5, "Material");
        text(left + 63, row[2] + 6.5, 3, "Galvanised steel");
        text(left + 63, row[3] + 6.5, 3, "Mass 18 kg");
        text(left + 113, row[1] + 6, 2.5, "Tolerances");
        text(left + 113, row[2] + 6.5, 3, "ISO 2768-m");
        text(left + 113, row[3] + 6.5, 2.5, "Dimensions in mm");
        projectionSymbol(left + 162.5, top + 42);
    }

    // First-angle projection: a truncated cone from the side, its small end
    // on the left, and its view from the left on the right.
    void projectionSymbol(double x, double y) {
        pen(kPenThin);
        const double h = 4.5, l = 9, a = x - 14, b = a + l;
        line(a, y - h / 2, b, y - h);
        line(b, y - h, b, y + h);
        line(b, y + h, a, y + h / 2);
        line(a, y + h / 2, a, y - h / 2);
        circle(x + 6, y, h);
        circle(x + 6, y, h / 2);
        pen(kPenCentre);
        line(x - 16, y, x + 12.5, y);
        line(x + 6, y - h - 2, x + 6, y + h + 2);
    }

private:
    gdi::HDC dc_;
    const Paper& paper_;
    const Pens& pens_;
    bool ok_ = true;
};

} // namespace

bool drawProductSample(gdi::HDC dc, int width, int height) {
    if (!dc || width < 1 || height < 1) return false;
    // The sheet as large as the device allows, centred.
    Paper paper;
    paper.k = std::min(width / kSheetWidth, height / kSheetHeight);
    paper.left = (width - kSheetWidth * paper.k) / 2;
    paper.top = (height - kSheetHeight * paper.k) / 2;
    Pens pens(paper.k);

    // First-angle: the view from the left to the right of the front view,
    // the view from above below it. Points looked at on paper: the unit's
    // middle.
    const double frontX = 135, frontY = 72, sideX = 340, topY = 190;
    const ViewSpec views[] = {
        {{0, 1, 0}, {0, 0, 1}, frontX, frontY, 22, 12, 255, 138},
        {{1, 0, 0}, {0, 0, 1}, sideX, frontY, 255, 12, 408, 138},
        {{0, 0, -1}, {0, 1, 0}, frontX, topY, 22, 138, 255, 285},
    };
    bool ok = true;
    for (int i = 0; i < 3; ++i)
        ok = drawView(dc, paper, pens, views[i], 20 + i) && ok;

    Sheet sheet(dc, paper, pens);
    sheet.frame();
    sheet.pen(kPenThin);
    sheet.text(frontX, 134, 3.5, "FRONT VIEW", gdi::TA_BASELINE | gdi::TA_CENTER);
    sheet.text(sideX, 134, 3.5, "VIEW FROM THE LEFT", gdi::TA_BASELINE | gdi::TA_CENTER);
    sheet.text(frontX, 244, 3.5, "VIEW FROM ABOVE", gdi::TA_BASELINE | gdi::TA_CENTER);
    sheet.titleBlock();
    dc->SelectObject(gdi::GetStockObject(gdi::BLACK_PEN));
    return ok && sheet.ok();
}

} // namespace velkora::draw
