#include "velkora/PDiagramCommon.h"

#include "PDiagrams/GridWalk.h"
#include "PLib/Report.h"
#include "ServiceLib/QBase.h"

#include <cctype>
#include <cmath>
#include <cstring>
#include <new>
#include <set>

using namespace velkora::gdi;

namespace velkora::diagrams {

PLogFont defaultFont(int points) {
    PLogFont font;
    font.lfHeight = points;
    font.lfCharSet = DEFAULT_CHARSET;
    std::strcpy(font.lfFaceName, "Arial");
    return font;
}

} // namespace velkora::diagrams

namespace {

constexpr int kTitleAttribute = 1505;

PLogGrid flowGrid(float maxVal, uint32_t labelShift) {
    return PLogGrid(GRID_AXIS_X, GRID_POSITION_BOTTOM, GRID_SCALE_LOG, 1, 5, maxVal,
                    DIAGRAM_DEFAULT, -1, 0, nullptr, TA_TOP | TA_CENTER, labelShift, 0);
}

PLogGrid valueGrid(float minVal, float maxVal, uint32_t align, uint32_t labelShift) {
    return PLogGrid(GRID_AXIS_Y, GRID_POSITION_LEFT, GRID_SCALE_LOG, 1, minVal, maxVal,
                    DIAGRAM_DEFAULT, -1, 0, nullptr, align, labelShift, 0);
}

// The part of a key text before its first "-" (or blank) past the start.
std::string shortKey(const char* key) {
    const std::string text(key);
    size_t cut = text.find('-', 1);
    if (cut == std::string::npos) cut = text.find(' ', 1);
    return cut == std::string::npos ? text : text.substr(0, cut);
}

} // namespace

PDiagramCommon::PDiagramCommon() {
    using velkora::diagrams::defaultFont;
    header_text.FromString(DIAGRAM_DEFAULT);
    header_font = defaultFont(12);
    main_axis.header_text.FromString(DIAGRAM_DEFAULT);
    main_axis.header_font = defaultFont(10);
    main_axis.grid_font = defaultFont(10);
    minor_axis.grid_font = defaultFont(10);
    main_axis.grid = flowGrid(1000, 100);
    minor_axis.grid = flowGrid(2000, 0);

    AddObject("HeaderLogText", &header_text);
    AddObject("HeaderLogFont", &header_font);
    AddObject("AirFlowMainAxis.HeaderLogText", &main_axis.header_text);
    AddObject("AirFlowMainAxis.HeaderLogFont", &main_axis.header_font);
    AddObject("AirFlowMainAxis.Grid.LogGrid", &main_axis.grid);
    AddObject("AirFlowMainAxis.Grid.LogPen", &main_axis.grid_pen);
    AddObject("AirFlowMainAxis.Grid.LogFont", &main_axis.grid_font);
    AddObject("AirFlowSubAxis.Grid.LogGrid", &minor_axis.grid);
    AddObject("AirFlowSubAxis.Grid.LogPen", &minor_axis.grid_pen);
    AddObject("AirFlowSubAxis.Grid.LogFont", &minor_axis.grid_font);
}

void PDiagramCommon::InitValueAxes(MAINAXIS& main, SUBAXIS& minor, float minVal,
                                   float maxVal) const {
    main.header_text.FromString(DIAGRAM_DEFAULT);
    main.header_font = main_axis.header_font;
    main.grid_font = main_axis.grid_font;
    minor.grid_font = minor_axis.grid_font;
    main.grid = valueGrid(minVal, maxVal, TA_RIGHT, 100);
    minor.grid = valueGrid(minVal, maxVal, TA_TOP | TA_CENTER, 0);
}

PDiagramCommon::~PDiagramCommon() = default;

PFlowData* PDiagramCommon::AddFlowData(short db, char* record, int family) {
    std::unique_ptr<PFlowData> data(new (std::nothrow) PFlowData(db, record));
    if (!data) {
        VK_REPORT(velkora::Severity::Error, "PDiagrams/PDiagramCommon",
                  "PDiagramCommon::AddFlowData() : could not allocate PFlowData");
        return nullptr;
    }
    char recordTitle[DIAGRAM_TITLE_SIZE] = {};
    int16_t count = 0;
    qbcopyatt(db, reinterpret_cast<QBREC>(record), kTitleAttribute, &count, recordTitle,
              sizeof recordTitle);
    return Keep(std::move(data), family, recordTitle);
}

PFlowData* PDiagramCommon::AddFlowData(const PFlowData& data, int family) {
    std::unique_ptr<PFlowData> copy(new (std::nothrow) PFlowData(data));
    if (!copy) {
        VK_REPORT(velkora::Severity::Error, "PDiagrams/PDiagramCommon",
                  "PDiagramCommon::AddFlowData() : could not allocate PFlowData");
        return nullptr;
    }
    return Keep(std::move(copy), family, "");
}

PFlowData* PDiagramCommon::Keep(std::unique_ptr<PFlowData> data, int family,
                                const char* recordTitle) {
    data->family = family;
    data->CheckEndReflection();
    const FlowHeader& h = data->header;
    if (data->header_count < 1 || !(h.qmin > 0 && h.qmin < h.qmax) ||
        !(h.dptot_min > 0 && h.dptot_min < h.dptot_max))
        return nullptr;
    if (flow_data.size() >= DIAGRAM_MAX_DEVICES) {
        VK_REPORT(velkora::Severity::Warning, "PDiagrams/PDiagramCommon",
                  "PDiagramCommon::AddFlowData() : a diagram shows at most %d devices, %s "
                  "not added",
                  DIAGRAM_MAX_DEVICES, data->key_text);
        return nullptr;
    }
    // Cut to the buffer, always terminated.
    std::snprintf(title, sizeof title, "%s", recordTitle);
    OnAdded(*data);
    flow_data.push_back(std::move(data));
    return flow_data.back().get();
}

std::string PDiagramCommon::PositionText(const std::string& value) const {
    if (position_unit.empty()) return value;
    // Units that are words stand apart; signs such as the degree follow on.
    const bool word = std::isalpha(static_cast<unsigned char>(position_unit[0])) != 0;
    return value + (word ? " " : "") + position_unit;
}

int PDiagramCommon::GetNumberOfFamilies() const {
    std::set<int> families;
    for (const auto& data : flow_data)
        families.insert(data->family);
    return static_cast<int>(families.size());
}

void PDiagramCommon::Set_xunit(int unit) {
    if (unit >= 0 && unit <= 4) x_unit = static_cast<int16_t>(unit);
}

float PDiagramCommon::AngleOfLineFromX(float x1, float y1, float x2, float y2) {
    const float dx = x1 - x2;
    if (dx * dx < 1e-6f) return y2 >= y1 ? 90 : 270;
    float a = static_cast<float>(std::atan((y2 - y1) / (x2 - x1)) * 180 / M_PI);
    if (x1 > x2) a += 180;
    if (x2 > x1 && y1 > y2) a += 360;
    if (x2 > x1 && y1 == y2) a = 0;
    if (a > 360) a -= 360;
    return a;
}

const char* PDiagramCommon::GetDefaultAirFlowMainAxisExtensionsSteps() {
    return "0.001;0.01;0.02;0.03;0.05;0.1;0.2;0.3;0.5;1;2;3;5;10;20;50;100;200;300;500;1000;1500;"
           "2000";
}

const char* PDiagramCommon::GetDefaultAirFlowSubAxisExtensionsSteps() {
    return "0.015;0.04;0.06;0.07;0.08;0.09;0.15;0.4;0.6;0.7;0.8;0.9;1.5;4;6;7;8;9;15;30;40;60;70;"
           "80;90;150;250;400;750;1250;1750";
}

int PDiagramCommon::Draw(PDiagram* canvas) {
    taken_label_boxes.clear();
    if (fit_plot) FitDrawArea(canvas);
    DrawHeaderText(canvas);
    DrawAirFlowAxisHeaderText(canvas);
    return 0;
}

int PDiagramCommon::Draw(HDC hdc, const RECT& rect, const RECT* area, bool flag) {
    if (flow_data.empty()) return -1;
    std::unique_ptr<PDiagram> canvas(PDiagram::Get(hdc, rect, flag));
    if (!canvas) return -1;
    if (area) canvas->SetDrawArea(*area);
    Draw(canvas.get());
    return 0;
}

PLogGrid PDiagramCommon::PreparedGrid(const PLogGrid& grid, const char* defaultSteps, float factor,
                                      bool roundInUnit) {
    PLogGrid prepared = grid;
    if (prepared.steps == DIAGRAM_DEFAULT) prepared.steps = defaultSteps;
    prepared.label_factor = grid.label_factor * factor;
    // Lines at round values of the labels' unit, unless the steps hold
    // too few of them in its range.
    if (roundInUnit && factor != 1) {
        prepared.label_steps = true;
        if (velkora::diagrams::walkGrid(prepared, prepared.min_val, prepared.max_val).marks.size() <
            2)
            prepared.label_steps = false;
    }
    return prepared;
}

void PDiagramCommon::AddGridWithDefaults(PDiagram* canvas, const PLogGrid& grid,
                                         const char* defaultSteps, float factor, const PLogPen& pen,
                                         const PLogFont* font, bool roundInUnit) {
    const PLogGrid prepared = PreparedGrid(grid, defaultSteps, factor, roundInUnit);
    canvas->AddGrid(&prepared, canvas->CreatePen(&pen), font ? canvas->CreateFont(font) : 0);
}

std::vector<std::string> PDiagramCommon::GridLabels(const PLogGrid& prepared, float lo, float hi) {
    std::vector<std::string> labels;
    for (const velkora::diagrams::GridMark& mark :
         velkora::diagrams::walkGrid(prepared, lo, hi).marks)
        labels.push_back(mark.label);
    return labels;
}

void PDiagramCommon::AddGrids(PDiagram* canvas) {
    float qmin = 0, qmax = 0;
    FlowRange(qmin, qmax);
    for (PLogGrid* grid : {&main_axis.grid, &minor_axis.grid}) {
        grid->min_val = qmin;
        grid->max_val = qmax;
    }
    // The records hold l/s: the labels show the axis unit.
    AddGridWithDefaults(canvas, main_axis.grid, GetDefaultAirFlowMainAxisExtensionsSteps(),
                        kx_unit(), main_axis.grid_pen, &main_axis.grid_font, true);
    AddGridWithDefaults(canvas, minor_axis.grid, GetDefaultAirFlowSubAxisExtensionsSteps(),
                        kx_unit(), minor_axis.grid_pen, nullptr, true);
}

void PDiagramCommon::DrawDiagramFrame(PDiagram* canvas) {
    PLogPen pen;
    pen.lopnWidth.x = 16;
    const int p = canvas->CreatePen(&pen);
    const SIZE size = canvas->GetSize();
    const int corners[] = {0, 0, size.cx, 0, size.cx, size.cy, 0, size.cy, 0, 0};
    canvas->DrawPolyline(p, corners, 5);
}

std::string PDiagramCommon::GetDefaultHeaderText() const {
    if (flow_data.empty()) return "";
    if (flow_data.size() == 1) return title[0] ? title : flow_data.front()->key_text;
    std::string header;
    for (const auto& data : flow_data) {
        const std::string part = shortKey(data->key_text);
        if (header.find(part) != std::string::npos) continue;
        if (!header.empty()) header += " / ";
        header += part;
    }
    return header;
}

void PDiagramCommon::DrawHeaderText(PDiagram* canvas) {
    const std::string text =
        header_text.Text() == DIAGRAM_DEFAULT ? GetDefaultHeaderText() : header_text.Text();
    const SIZE size = canvas->GetSize();
    canvas->DrawText(canvas->CreateFont(&header_font), size.cx / 2, size.cy - 200,
                     TA_TOP | TA_CENTER, text.c_str());
}

bool PDiagramCommon::firstIsVelocity() const {
    const int16_t type = first().curve_type;
    return type == FLOW_DAMPER_VELOCITY || type == FLOW_CONST_K_VELOCITY;
}

float PDiagramCommon::kx_unit() const {
    static const float factors[] = {1, 3600, 0.001f, 3.6f, 2.118644f};
    return firstIsVelocity() ? 1 : factors[x_unit];
}

std::string PDiagramCommon::FlowCaption() const {
    static const char* const units[] = {"l/s", "l/h", "m3/s", "m3/h", "cfm"};
    const bool velocity = firstIsVelocity();
    const std::string text = main_axis.header_text.Text();
    if (text == DIAGRAM_DEFAULT)
        return velocity ? "v [m/s]" : std::string("qv [") + units[x_unit] + "]";
    if (text == "__FLAKTDEFAULT") return velocity ? "q, m/s" : std::string("q, ") + units[x_unit];
    return text;
}

void PDiagramCommon::DrawAirFlowAxisHeaderText(PDiagram* canvas) {
    const RECT area = canvas->GetDrawArea();
    const int fontHeight = canvas->PointsToLogical(main_axis.grid_font.lfHeight);
    const int y = fit_plot ? caption_top : area.bottom - fontHeight * 3 / 2;
    canvas->DrawText(canvas->CreateFont(&main_axis.header_font), (area.left + area.right) / 2, y,
                     TA_TOP | TA_CENTER, FlowCaption().c_str());
}
