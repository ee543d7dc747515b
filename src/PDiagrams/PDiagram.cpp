#include "velkora/PDiagram.h"
#include "Gdi/DeviceContext.h"
#include "PDiagrams/GridWalk.h"
#include "PLib/Report.h"
#include "velkora/NullValues.h"
#include "velkora/PDebug.h"
#include "velkora/PGW_Curve.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

using namespace velkora::gdi;

namespace {

constexpr const char* kSource = "PDiagrams/PDiagramDraw";
constexpr int kCurveFailed = -7008;
constexpr int kPen = 1, kBrush = 2, kFont = 3;

// Reports an error of the operation running in `function` and yields code.
#define CANVAS_FAIL(code, ...)                                                                     \
    (::velkora::report(::velkora::Severity::Error, kSource, __LINE__,                              \
                       ("PDiagramDraw::" + std::string(__func__)).c_str(),                         \
                       ::PDebug::FormatOutputString(__VA_ARGS__)),                                 \
     (code))

#define WRONG_PARAMETER(operation, what)                                                           \
    CANVAS_FAIL(-1, "PDiagram: %s failed. Wrong parameter: %s", operation, what)
#define WRONG_VALUE(operation, what, value)                                                        \
    CANVAS_FAIL(-1, "PDiagram: %s failed. Wrong parameter: %s = %d", operation, what, value)

// A mapped coordinate as an integer: truncated, far values held inside a
// range the device layer can still convert (a value off a logarithmic
// scale lands far beyond the plot and is clipped away).
int toCoordinate(double v) {
    constexpr double kFar = 1e8;
    if (std::isnan(v) || v < -kFar) return static_cast<int>(-kFar);
    if (v > kFar) return static_cast<int>(kFar);
    return static_cast<int>(v);
}

struct Resource {
    int type;
    HGDIOBJ object;
    int logicalHeight; // fonts: the height in logical units
    std::unique_ptr<PLogObject> style;
};

struct Grid {
    PLogGrid style;
    int pen;
    int font;
};

class PDiagramDraw final : public PDiagram {
public:
    PDiagramDraw(HDC hdc, const RECT& rect, bool flag);
    ~PDiagramDraw() override;

    void SetUserValue(int value) override { userValue_ = value; }
    int GetUserValue() override { return userValue_; }
    void SetDrawCallback(PDiagramCallback callback) override { callback_ = callback; }
    int SetBackground(COLORREF color) override;
    HDC GetHdc() override { return hdc_; }
    SIZE GetSize() override { return size_; }
    RECT GetRect() override { return rect_; }
    void SetDrawArea(const RECT& area) override;
    RECT GetDrawArea() override { return area_; }
    int CreatePen(const PLogPen* pen) override;
    int CreateBrush(const PLogBrush* brush) override;
    int CreateFont(const PLogFont* font) override;
    int PointsToLogical(int points) override;
    int AddGrid(const PLogGrid* grid, int pen, int font) override;
    int XValToLog(float value) override;
    int YValToLog(float value) override;
    float GetXMinVal() override;
    float GetXMaxVal() override;
    float GetYMinVal() override;
    float GetYMaxVal() override;
    int DrawPointVal(int pen, float x, float y) override;
    int DrawLineVal(int pen, float x1, float y1, float x2, float y2) override;
    int DrawCircleVal(int pen, int brush, float x, float y, int radius) override;
    int DrawPolylineVal(int pen, const float* points, int n) override;
    int DrawPolygonVal(int pen, int brush, const float* points, int n) override;
    int DrawCurveVal(int pen, const float* points, int n, int smoothing) override;
    int DrawTextVal(int font, float x, float y, unsigned align, const char* text) override;
    int DrawPoint(int pen, int x, int y) override;
    int DrawLine(int pen, int x1, int y1, int x2, int y2) override;
    int DrawCircle(int pen, int brush, int x, int y, int radius) override;
    int DrawPolyline(int pen, const int* points, int n) override;
    int DrawPolygon(int pen, int brush, const int* points, int n) override;
    int DrawCurve(int pen, const int* points, int n, int smoothing) override;
    int DrawText(int font, int x, int y, unsigned align, const char* text) override;
    SIZE GetTextExtent(int font, const char* text) override;
    void SetDecimalSeparator(char separator) override { decimal_ = separator; }
    void DrawGrids() override;
    int CallDrawCallback() override { return callback_ ? callback_(this) : 0; }

private:
    // The resource of a type behind a handle, or null.
    const Resource* find(int handle, int type) const;
    int y(int v) const { return flag_ ? -v : v; }
    // Keeps a created GDI object and its style under the next handle; a null
    // object (the GDI call refused the style) is reported and gives 0.
    int addResource(const char* operation, int type, HGDIOBJ object,
                    std::unique_ptr<PLogObject> style, int height = 0);
    int mapValue(float value, const Grid* grid, int low, int high) const;
    std::vector<POINT> devicePoints(const int* points, int n) const;
    std::vector<int> mappedPoints(const float* points, int n);
    // Runs a drawing in data values with the plot area as the fixed clip.
    template <typename Draw> int clipped(Draw&& draw);
    std::vector<int> smoothed(const int* points, int n, int level) const;
    void drawGrid(const Grid& g);

    HDC hdc_;
    RECT rect_;
    bool flag_;
    SIZE size_;
    RECT area_;
    HRGN clip_ = 0;
    COLORREF background_ = RGB(255, 255, 255);
    int userValue_ = 0;
    char decimal_ = '.';
    PDiagramCallback callback_ = nullptr;
    std::vector<Resource> resources_;
    std::vector<Grid> grids_;
    int primaryX_ = -1; // index in grids_
    int primaryY_ = -1;

    // The context's state replaced at creation.
    int savedMapMode_;
    POINT savedWindowOrg_, savedViewportOrg_;
    SIZE savedWindowExt_, savedViewportExt_;
    int savedBkMode_;
    COLORREF savedBkColor_;
};

PDiagramDraw::PDiagramDraw(HDC hdc, const RECT& rect, bool flag)
    : hdc_(hdc), rect_(rect), flag_(flag), savedMapMode_(hdc->GetMapMode()),
      savedWindowOrg_(hdc->GetWindowOrgEx()), savedViewportOrg_(hdc->GetViewportOrgEx()),
      savedWindowExt_(hdc->GetWindowExtEx()), savedViewportExt_(hdc->GetViewportExtEx()),
      savedBkMode_(hdc->GetBkMode()), savedBkColor_(hdc->GetBkColor()) {
    hdc_->SetMapMode(MM_HIMETRIC);
    POINT corners[2] = {{0, 0}, {rect.right - rect.left, rect.bottom - rect.top}};
    hdc_->DPtoLP(corners, 2);
    size_ = {std::abs(corners[1].x - corners[0].x), std::abs(corners[1].y - corners[0].y)};
    hdc_->SetViewportOrgEx(rect.left, flag ? rect.top : rect.bottom);
    hdc_->SetBkColor(background_);
    hdc_->SetBkMode(TRANSPARENT);
    SetDrawArea({static_cast<int32_t>(0.1 * size_.cx), static_cast<int32_t>(0.9 * size_.cy),
                 static_cast<int32_t>(0.9 * size_.cx), static_cast<int32_t>(0.1 * size_.cy)});
}

PDiagramDraw::~PDiagramDraw() {
    hdc_->SetMapMode(savedMapMode_);
    hdc_->SetWindowExtEx(savedWindowExt_.cx, savedWindowExt_.cy);
    hdc_->SetViewportExtEx(savedViewportExt_.cx, savedViewportExt_.cy);
    hdc_->SetWindowOrgEx(savedWindowOrg_.x, savedWindowOrg_.y);
    hdc_->SetViewportOrgEx(savedViewportOrg_.x, savedViewportOrg_.y);
    hdc_->SetBkMode(savedBkMode_);
    hdc_->SetBkColor(savedBkColor_);
    for (const Resource& r : resources_)
        DeleteObject(r.object);
    DeleteObject(clip_);
}

int PDiagramDraw::SetBackground(COLORREF color) {
    background_ = color;
    hdc_->SetBkColor(color);
    const HPEN pen = velkora::gdi::CreatePen(PS_SOLID, 1, color);
    const HBRUSH brush = CreateSolidBrush(color);
    const HGDIOBJ oldPen = hdc_->SelectObject(pen);
    const HGDIOBJ oldBrush = hdc_->SelectObject(brush);
    hdc_->Rectangle(0, y(0), size_.cx, y(size_.cy));
    hdc_->SelectObject(oldPen);
    hdc_->SelectObject(oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
    return 0;
}

void PDiagramDraw::SetDrawArea(const RECT& area) {
    area_ = area;
    POINT corners[2] = {{area.left, y(area.top)}, {area.right, y(area.bottom)}};
    hdc_->LPtoDP(corners, 2);
    DeleteObject(clip_);
    clip_ = CreateRectRgn(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
}

// ---- resources ----

int PDiagramDraw::addResource(const char* operation, int type, HGDIOBJ object,
                              std::unique_ptr<PLogObject> style, int height) {
    if (!object)
        return CANVAS_FAIL(0, "PDiagram: %s failed. Wrong parameters for GDI function %s",
                           operation, operation);
    resources_.push_back({type, object, height, std::move(style)});
    return static_cast<int>(resources_.size());
}

const Resource* PDiagramDraw::find(int handle, int type) const {
    if (handle < 1 || handle > static_cast<int>(resources_.size())) return nullptr;
    const Resource& r = resources_[static_cast<size_t>(handle - 1)];
    return r.type == type ? &r : nullptr;
}

int PDiagramDraw::CreatePen(const PLogPen* pen) {
    if (!pen)
        return CANVAS_FAIL(0, "PDiagram: %s failed. Wrong parameter: %s", "CreatePen",
                           "PLogPen *_lp=NULL");
    return addResource("CreatePen", kPen, CreatePenIndirect(pen), std::make_unique<PLogPen>(*pen));
}

int PDiagramDraw::CreateBrush(const PLogBrush* brush) {
    if (!brush)
        return CANVAS_FAIL(0, "PDiagram: %s failed. Wrong parameter: %s", "CreateBrush",
                           "PLogBrush *_lb=NULL");
    return addResource("CreateBrush", kBrush, CreateBrushIndirect(brush),
                       std::make_unique<PLogBrush>(*brush));
}

int PDiagramDraw::CreateFont(const PLogFont* font) {
    if (!font)
        return CANVAS_FAIL(0, "PDiagram: %s failed. Wrong parameter: %s", "CreateFont",
                           "PLogFont *_lf=NULL");
    LOGFONTA record = *font;
    const int height = PointsToLogical(font->lfHeight);
    record.lfHeight = -height;
    if (flag_ && record.lfEscapement != 0) record.lfEscapement = -record.lfEscapement;
    return addResource("CreateFont", kFont, CreateFontIndirectA(&record),
                       std::make_unique<PLogFont>(*font), height);
}

int PDiagramDraw::PointsToLogical(int points) {
    const int dots = MulDiv(points, hdc_->GetDeviceCaps(LOGPIXELSY), 72);
    return std::abs(MulDiv(dots, size_.cy, rect_.bottom - rect_.top));
}

// ---- grids and value mapping ----

int PDiagramDraw::AddGrid(const PLogGrid* grid, int pen, int font) {
    if (!grid) return WRONG_PARAMETER("AddGrid", "PLogGrid *_lg=NULL");
    if (grid->axis == GRID_AXIS_X && grid->position != GRID_POSITION_TOP &&
        grid->position != GRID_POSITION_BOTTOM)
        return WRONG_PARAMETER("position", "_lg->position for GRID_AXIS_X");
    if (grid->axis == GRID_AXIS_Y && grid->position != GRID_POSITION_LEFT &&
        grid->position != GRID_POSITION_RIGHT)
        return WRONG_PARAMETER("position", "_lg->position for GRID_AXIS_Y");
    if (grid->axis != GRID_AXIS_X && grid->axis != GRID_AXIS_Y)
        return WRONG_PARAMETER("AddGrid", "_lg->axis");
    if (!(grid->min_val < grid->max_val)) return WRONG_PARAMETER("AddGrid", "min_val >= max_val");
    if (grid->scale == GRID_SCALE_LOG && !(grid->min_val > 0))
        return WRONG_PARAMETER("AddGrid", "min_val <= 0 for GRID_SCALE_LOG");
    if (!find(pen, kPen)) return WRONG_VALUE("AddGrid", "_pen_handler", pen);
    if (font != 0 && !find(font, kFont)) return WRONG_VALUE("AddGrid", "_font_handler", font);
    grids_.push_back({*grid, pen, font});
    int& primary = grid->axis == GRID_AXIS_X ? primaryX_ : primaryY_;
    if (primary < 0) primary = static_cast<int>(grids_.size()) - 1;
    return static_cast<int>(grids_.size());
}

int PDiagramDraw::mapValue(float value, const Grid* grid, int low, int high) const {
    if (!grid) return 0;
    const PLogGrid& g = grid->style;
    double share = 0;
    if (g.scale == GRID_SCALE_LOG)
        share =
            (std::log(static_cast<double>(value)) - std::log(static_cast<double>(g.min_val))) /
            (std::log(static_cast<double>(g.max_val)) - std::log(static_cast<double>(g.min_val)));
    else
        share =
            (static_cast<double>(value) - g.min_val) / (static_cast<double>(g.max_val) - g.min_val);
    return toCoordinate(low + share * (high - low));
}

int PDiagramDraw::XValToLog(float value) {
    return mapValue(value, primaryX_ < 0 ? nullptr : &grids_[static_cast<size_t>(primaryX_)],
                    area_.left, area_.right);
}

int PDiagramDraw::YValToLog(float value) {
    return mapValue(value, primaryY_ < 0 ? nullptr : &grids_[static_cast<size_t>(primaryY_)],
                    area_.bottom, area_.top);
}

float PDiagramDraw::GetXMinVal() {
    if (primaryX_ < 0)
        return CANVAS_FAIL(NULLFLOAT, "PDiagramDraw::GetXMinVal() : grid X is not defined");
    return grids_[static_cast<size_t>(primaryX_)].style.min_val;
}

float PDiagramDraw::GetXMaxVal() {
    if (primaryX_ < 0)
        return CANVAS_FAIL(NULLFLOAT, "PDiagramDraw::GetXMaxVal() : grid X is not defined");
    return grids_[static_cast<size_t>(primaryX_)].style.max_val;
}

float PDiagramDraw::GetYMinVal() {
    if (primaryY_ < 0)
        return CANVAS_FAIL(NULLFLOAT, "PDiagramDraw::GetYMinVal() : grid Y is not defined");
    return grids_[static_cast<size_t>(primaryY_)].style.min_val;
}

float PDiagramDraw::GetYMaxVal() {
    if (primaryY_ < 0)
        return CANVAS_FAIL(NULLFLOAT, "PDiagramDraw::GetYMaxVal() : grid Y is not defined");
    return grids_[static_cast<size_t>(primaryY_)].style.max_val;
}

// ---- drawing in logical units ----

std::vector<POINT> PDiagramDraw::devicePoints(const int* points, int n) const {
    std::vector<POINT> out(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        out[static_cast<size_t>(i)] = {points[2 * i], y(points[2 * i + 1])};
    return out;
}

int PDiagramDraw::DrawPoint(int pen, int x, int yv) {
    const Resource* p = find(pen, kPen);
    if (!p) return WRONG_VALUE("DrawPoint", "_pen_handler", pen);
    hdc_->SetPixel(x, y(yv), static_cast<const PLogPen&>(*p->style).lopnColor);
    return 0;
}

int PDiagramDraw::DrawLine(int pen, int x1, int y1, int x2, int y2) {
    const Resource* p = find(pen, kPen);
    if (!p) return WRONG_VALUE("DrawLine", "_pen_handler", pen);
    const HGDIOBJ old = hdc_->SelectObject(p->object);
    hdc_->MoveToEx(x1, y(y1));
    hdc_->LineTo(x2, y(y2));
    hdc_->SelectObject(old);
    return 0;
}

int PDiagramDraw::DrawCircle(int pen, int brush, int x, int yv, int radius) {
    const Resource* p = find(pen, kPen);
    if (!p) return WRONG_VALUE("DrawCircle", "_pen_handler", pen);
    const Resource* b = find(brush, kBrush);
    if (brush != 0 && !b) return WRONG_VALUE("DrawCircle", "_brush_handler", brush);
    if (radius < 1) return WRONG_VALUE("DrawCircle", "_radius", radius);
    const HGDIOBJ oldPen = hdc_->SelectObject(p->object);
    const HGDIOBJ oldBrush = hdc_->SelectObject(b ? b->object : GetStockObject(NULL_BRUSH));
    hdc_->Ellipse(x - radius, y(yv - radius), x + radius, y(yv + radius));
    hdc_->SelectObject(oldPen);
    hdc_->SelectObject(oldBrush);
    return 0;
}

int PDiagramDraw::DrawPolyline(int pen, const int* points, int n) {
    const Resource* p = find(pen, kPen);
    if (!p) return WRONG_VALUE("DrawPolyLine", "_pen_handler", pen);
    if (!points) return WRONG_PARAMETER("DrawPolygonVal", "_points = NULL");
    if (n < 1) return WRONG_VALUE("DrawPolygonVal", "_npoints", n);
    const std::vector<POINT> device = devicePoints(points, n);
    const HGDIOBJ old = hdc_->SelectObject(p->object);
    hdc_->Polyline(device.data(), n);
    hdc_->SelectObject(old);
    return 0;
}

int PDiagramDraw::DrawPolygon(int pen, int brush, const int* points, int n) {
    const Resource* p = find(pen, kPen);
    if (!p) return WRONG_VALUE("DrawPolygon", "_pen_handler", pen);
    const Resource* b = find(brush, kBrush);
    if (brush != 0 && !b) return WRONG_VALUE("DrawPolygon", "_brush_handler", brush);
    if (!points) return WRONG_PARAMETER("DrawPolygonVal", "_points = NULL");
    if (n < 1) return WRONG_VALUE("DrawPolygonVal", "_npoints", n);
    const std::vector<POINT> device = devicePoints(points, n);
    const HGDIOBJ oldPen = hdc_->SelectObject(p->object);
    const HGDIOBJ oldBrush = hdc_->SelectObject(b ? b->object : GetStockObject(NULL_BRUSH));
    hdc_->Polygon(device.data(), n);
    hdc_->SelectObject(oldPen);
    hdc_->SelectObject(oldBrush);
    return 0;
}

// Smooths drawing coordinates: the curve is smooth as drawn, whatever the
// scales and ranges of the axes (smoothing the data values instead bends
// the curve differently on each axis, and far off the data where their
// ranges differ much).
std::vector<int> PDiagramDraw::smoothed(const int* points, int n, int level) const {
    std::vector<gwpoint2Dtype> given(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        given[static_cast<size_t>(i)] = {static_cast<float>(points[2 * i]),
                                         static_cast<float>(points[2 * i + 1])};
    std::unique_ptr<PGW_Curve> curve(PGW_Curve::Create(n, given.data(), false, false, level));
    std::vector<int> out;
    gwpoint2Dtype p{};
    for (int more = curve->First(&p.x, &p.y); more; more = curve->Next(&p.x, &p.y)) {
        out.push_back(toCoordinate(p.x));
        out.push_back(toCoordinate(p.y));
    }
    return out;
}

int PDiagramDraw::DrawCurve(int pen, const int* points, int n, int smoothing) {
    if (!find(pen, kPen)) return WRONG_VALUE("DrawCurve", "_pen_handler", pen);
    if (!points) return WRONG_PARAMETER("DrawPolygonVal", "_points = NULL");
    if (n < 1) return WRONG_VALUE("DrawPolygonVal", "_npoints", n);
    if (primaryX_ < 0 || primaryY_ < 0)
        return CANVAS_FAIL(kCurveFailed,
                           "PDiagram: %s failed. Can't create curve. Wrong parameters.",
                           "DrawCurve");
    const std::vector<int> curve = smoothed(points, n, smoothing);
    return DrawPolyline(pen, curve.data(), static_cast<int>(curve.size() / 2));
}

int PDiagramDraw::DrawText(int font, int x, int yv, unsigned align, const char* text) {
    const Resource* f = find(font, kFont);
    if (!f) return WRONG_VALUE("DrawText", "_font_handler", font);
    if (!text) return WRONG_PARAMETER("DrawText", "_text = NULL");
    const PLogFont& style = static_cast<const PLogFont&>(*f->style);
    const HGDIOBJ oldFont = hdc_->SelectObject(f->object);
    const COLORREF oldColor = hdc_->SetTextColor(style.text_color);
    const uint32_t oldAlign = hdc_->SetTextAlign(align);
    COLORREF oldBack = 0;
    int oldMode = 0;
    if (!style.transparent) {
        oldBack = hdc_->SetBkColor(style.back_color);
        oldMode = hdc_->SetBkMode(OPAQUE);
    }
    hdc_->TextOutA(x, y(yv), text, static_cast<int>(std::strlen(text)));
    if (!style.transparent) {
        hdc_->SetBkMode(oldMode);
        hdc_->SetBkColor(oldBack);
    }
    hdc_->SetTextAlign(oldAlign);
    hdc_->SetTextColor(oldColor);
    hdc_->SelectObject(oldFont);
    return 0;
}

SIZE PDiagramDraw::GetTextExtent(int font, const char* text) {
    SIZE size{0, 0};
    const Resource* f = find(font, kFont);
    if (!f || !text) return size;
    const HGDIOBJ oldFont = hdc_->SelectObject(f->object);
    if (!hdc_->GetTextExtentPoint32A(text, static_cast<int>(std::strlen(text)), &size))
        size = {0, 0};
    hdc_->SelectObject(oldFont);
    return size;
}

// ---- drawing in data values ----

template <typename Draw> int PDiagramDraw::clipped(Draw&& draw) {
    hdc_->SaveDC();
    hdc_->SelectClipRgn(clip_);
    hdc_->SetMetaRgn();
    const int result = draw();
    hdc_->RestoreDC(-1);
    return result;
}

std::vector<int> PDiagramDraw::mappedPoints(const float* points, int n) {
    std::vector<int> out(static_cast<size_t>(2) * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        out[static_cast<size_t>(2 * i)] = XValToLog(points[2 * i]);
        out[static_cast<size_t>(2 * i + 1)] = YValToLog(points[2 * i + 1]);
    }
    return out;
}

int PDiagramDraw::DrawPointVal(int pen, float x, float yv) {
    return clipped([&] { return DrawPoint(pen, XValToLog(x), YValToLog(yv)); });
}

int PDiagramDraw::DrawLineVal(int pen, float x1, float y1, float x2, float y2) {
    return clipped(
        [&] { return DrawLine(pen, XValToLog(x1), YValToLog(y1), XValToLog(x2), YValToLog(y2)); });
}

int PDiagramDraw::DrawCircleVal(int pen, int brush, float x, float yv, int radius) {
    return clipped([&] { return DrawCircle(pen, brush, XValToLog(x), YValToLog(yv), radius); });
}

int PDiagramDraw::DrawPolylineVal(int pen, const float* points, int n) {
    if (!points) return WRONG_PARAMETER("DrawPolygonVal", "_points = NULL");
    if (n < 1) return WRONG_VALUE("DrawPolygonVal", "_npoints", n);
    std::vector<int> mapped;
    try {
        mapped = mappedPoints(points, n);
    } catch (const std::bad_alloc&) {
        return CANVAS_FAIL(-1, "PDiagram: %s falied: No memory", "PDiagramDraw::DrawPolylineVal");
    }
    return clipped([&] { return DrawPolyline(pen, mapped.data(), n); });
}

int PDiagramDraw::DrawPolygonVal(int pen, int brush, const float* points, int n) {
    if (!points) return WRONG_PARAMETER("DrawPolygonVal", "_points = NULL");
    if (n < 1) return WRONG_VALUE("DrawPolygonVal", "_npoints", n);
    std::vector<int> mapped;
    try {
        mapped = mappedPoints(points, n);
    } catch (const std::bad_alloc&) {
        return CANVAS_FAIL(-1, "PDiagram: %s falied: No memory", "PDiagramDraw::DrawPolygonVal");
    }
    return clipped([&] { return DrawPolygon(pen, brush, mapped.data(), n); });
}

int PDiagramDraw::DrawCurveVal(int pen, const float* points, int n, int smoothing) {
    if (!find(pen, kPen)) return WRONG_VALUE("DrawCurveVal", "_pen_handler", pen);
    if (!points) return WRONG_PARAMETER("DrawPolygonVal", "_points = NULL");
    if (n < 1) return WRONG_VALUE("DrawPolygonVal", "_npoints", n);
    if (primaryX_ < 0 || primaryY_ < 0)
        return CANVAS_FAIL(kCurveFailed,
                           "PDiagram: %s failed. Can't create curve. Wrong parameters.",
                           "DrawCurveVal");
    const std::vector<int> curve = smoothed(mappedPoints(points, n).data(), n, smoothing);
    return clipped(
        [&] { return DrawPolyline(pen, curve.data(), static_cast<int>(curve.size() / 2)); });
}

int PDiagramDraw::DrawTextVal(int font, float x, float yv, unsigned align, const char* text) {
    return clipped([&] { return DrawText(font, XValToLog(x), YValToLog(yv), align, text); });
}

// ---- grids ----

void PDiagramDraw::DrawGrids() {
    if (primaryX_ < 0 || primaryY_ < 0) {
        CANVAS_FAIL(0, "PDiagram: %s failed. %s", "Draw()", "Grids are not created");
        return;
    }
    for (size_t i = 0; i < grids_.size(); ++i)
        if (static_cast<int>(i) != primaryX_ && static_cast<int>(i) != primaryY_)
            drawGrid(grids_[i]);
    drawGrid(grids_[static_cast<size_t>(primaryX_)]);
    drawGrid(grids_[static_cast<size_t>(primaryY_)]);
}

void PDiagramDraw::drawGrid(const Grid& grid) {
    const PLogGrid& g = grid.style;
    const PLogGrid& gx = grids_[static_cast<size_t>(primaryX_)].style;
    const PLogGrid& gy = grids_[static_cast<size_t>(primaryY_)].style;
    const bool isX = g.axis == GRID_AXIS_X;
    const PLogGrid& primary = isX ? gx : gy;
    const int xMin = XValToLog(gx.min_val), xMax = XValToLog(gx.max_val);
    const int yMin = YValToLog(gy.min_val), yMax = YValToLog(gy.max_val);
    if (&g == &primary) {
        if (isX) {
            DrawLine(grid.pen, XValToLog(g.min_val), yMin, XValToLog(g.max_val), yMin);
            DrawLine(grid.pen, XValToLog(g.min_val), yMax, XValToLog(g.max_val), yMax);
        } else {
            DrawLine(grid.pen, xMin, YValToLog(g.min_val), xMin, YValToLog(g.max_val));
            DrawLine(grid.pen, xMax, YValToLog(g.min_val), xMax, YValToLog(g.max_val));
        }
    }
    const double lo = std::max(g.min_val, primary.min_val);
    const double hi = std::min(g.max_val, primary.max_val);
    const velkora::diagrams::GridWalk walk = velkora::diagrams::walkGrid(g, lo, hi);
    if (walk.capped)
        VK_WARN(0, kSource, "PDiagram: %s stopped after %d grid lines. Steps: \"%s\"", "DrawGrids",
                velkora::diagrams::kMaxGridLines,
                (g.steps_override.empty() ? g.steps : g.steps_override).c_str());
    const Resource* font = grid.font ? find(grid.font, kFont) : nullptr;
    const int halfFont = font ? font->logicalHeight / 2 : 0;
    const int shift = static_cast<int32_t>(g.label_shift);
    for (const velkora::diagrams::GridMark& mark : walk.marks) {
        int x1, y1, x2, y2, lx, ly;
        if (isX) {
            const int x = XValToLog(static_cast<float>(mark.value));
            const bool lower = g.position == GRID_POSITION_BOTTOM;
            const int edge = lower ? yMin : yMax, across = lower ? yMax : yMin;
            const int out = lower ? -1 : 1; // away from the plot
            x1 = x2 = lx = x;
            y1 = g.tick_length < 0 ? across : edge - out * g.tick_length;
            y2 = edge + out * g.label_offset;
            ly = y2 + out * shift + halfFont;
        } else {
            const int yv = YValToLog(static_cast<float>(mark.value));
            const bool left = g.position == GRID_POSITION_LEFT;
            const int edge = left ? xMin : xMax, across = left ? xMax : xMin;
            const int out = left ? -1 : 1;
            y1 = y2 = yv;
            ly = yv + halfFont;
            x1 = g.tick_length < 0 ? across : edge - out * g.tick_length;
            x2 = edge + out * g.label_offset;
            lx = x2 + out * shift;
        }
        DrawLine(grid.pen, x1, y1, x2, y2);
        if (!font) continue;
        std::string label = mark.label;
        if (const size_t point = label.find('.'); point != std::string::npos)
            label[point] = decimal_;
        DrawText(grid.font, lx, ly, g.text_align, label.c_str());
    }
}

} // namespace

PDiagram* PDiagram::Get(HDC hdc, const RECT& rect, bool flag) {
    if (!hdc)
        return CANVAS_FAIL(nullptr, "PDiagram: %s failed. Wrong parameter: %s", "Get",
                           "HDC _hdc=NULL");
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return CANVAS_FAIL(nullptr, "PDiagram: %s failed. Wrong parameter: %s", "Get", "_rect");
    return new PDiagramDraw(hdc, rect, flag);
}
