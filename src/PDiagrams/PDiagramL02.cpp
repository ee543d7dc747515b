#include "velkora/PDiagramL02.h"

#include "PDiagrams/PlotRange.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

using namespace velkora::gdi;

namespace {

// The throw of the single-point law through `p` at flow q.
float singlePointThrow(const qvl02pointstype& p, float q) {
    return p.length / p.flow * q;
}

// A keyed row's key: its six characters without trailing blanks.
std::string rowKey(const KeyedThrowPoint& row) {
    std::string key(row.key, strnlen(row.key, FLOW_KEY_CHARS));
    key.erase(key.find_last_not_of(' ') + 1);
    return key;
}

// The label of a keyed curve: its key without quotes.
std::string keyLabel(const std::string& key) {
    std::vector<char> text(key.begin(), key.end());
    text.push_back('\0');
    PFlowData::ParamRemoveQuotes(text.data());
    return text.data();
}

} // namespace

PDiagramL02::PDiagramL02() {
    InitValueAxes(l02_main_axis, l02_minor_axis, 0, 100);
    l02_curve_pen.lopnWidth = main_axis.grid_pen.lopnWidth;
    l02_curve_font = main_axis.grid_font;

    AddObject("L02MainAxis.HeaderLogText", &l02_main_axis.header_text);
    AddObject("L02MainAxis.HeaderLogFont", &l02_main_axis.header_font);
    AddObject("L02MainAxis.Grid.LogGrid", &l02_main_axis.grid);
    AddObject("L02MainAxis.Grid.LogPen", &l02_main_axis.grid_pen);
    AddObject("L02MainAxis.Grid.LogFont", &l02_main_axis.grid_font);
    AddObject("L02SubAxis.Grid.LogGrid", &l02_minor_axis.grid);
    AddObject("L02SubAxis.Grid.LogPen", &l02_minor_axis.grid_pen);
    AddObject("L02SubAxis.Grid.LogFont", &l02_minor_axis.grid_font);
    AddObject("L02CurveLogPen", &l02_curve_pen);
    AddObject("L02CurveHeaderFont", &l02_curve_font);
}

int PDiagramL02::Load(const char* text) {
    return LoadSection(text, "PDiagramL02");
}

int PDiagramL02::Save(std::string* out) const {
    return SaveSection(out, "PDiagramL02");
}

const char* PDiagramL02::GetDefaultL02MainAxisExtensionsSteps() {
    return "0.5;1;2;3;5;10;20;50;100";
}

const char* PDiagramL02::GetDefaultL02SubAxisExtensionsSteps() {
    return "0.1;0.2;0.3;0.4;0.6;0.7;0.8;0.9;1.5;4;6;7;8;9;15;30;40;60;70;80;90;";
}

const char* PDiagramL02::Xlabel() const {
    static const char* const labels[] = {"qv [l/s]", "qv [l/h]",    "qv [m3/s]", "qv [m3/h]",
                                         "qv [cfm]", "qv [m3/h/m]", "qv [l/s/m]"};
    return labels[x_unit];
}

int PDiagramL02::GetL02Limits(PDiagram* canvas, float& lo, float& hi) const {
    return GetL02Limits(canvas->GetXMinVal(), canvas->GetXMaxVal(), lo, hi);
}

int PDiagramL02::GetL02Limits(float xMin, float xMax, float& lo, float& hi) const {
    lo = 1000000;
    hi = 0;
    for (const auto& d : flow_data) {
        float low, high;
        if (d->l2_range[0] > 0 && d->l2_range[1] > 0 && d->l2_range[1] > d->l2_range[0]) {
            low = d->l2_range[0];
            high = d->l2_range[1];
        } else if (d->l2_keyed_count > 0) {
            const int last = std::min<int>(d->l2_keyed_count, FLOW_MAX_L2_KEYED) - 1;
            const KeyedThrowPoint& a = d->l2_keyed_points[0];
            const KeyedThrowPoint& b = d->l2_keyed_points[last];
            if (a.flow <= 0 || b.flow <= 0) return -1;
            high = singlePointThrow({a.flow, a.length}, xMax);
            low = singlePointThrow({b.flow, b.length}, xMin);
        } else if (d->l2_count > 0) {
            const qvl02pointstype& p = d->l2_points[0];
            if (p.flow <= 0) return -1;
            low = singlePointThrow(p, xMin);
            high = singlePointThrow(p, xMax);
        } else {
            return -1;
        }
        high = std::floor(high) + 1;
        low = std::max(0.5f, std::floor(low));
        lo = std::min(lo, low);
        hi = std::max(hi, high);
    }
    return 0;
}

std::vector<std::string> PDiagramL02::ValueAxisLabels() const {
    float qmin = 0, qmax = 0, lo = 0, hi = 0;
    FlowRange(qmin, qmax);
    if (GetL02Limits(qmin, qmax, lo, hi) != 0 || !(lo < hi)) return {};
    PLogGrid grid = l02_main_axis.grid;
    grid.min_val = lo;
    grid.max_val = hi;
    return GridLabels(PreparedGrid(grid, GetDefaultL02MainAxisExtensionsSteps(), 1, false), lo, hi);
}

std::vector<std::string> PDiagramL02::CurveLabels() const {
    const PFlowData& d = first();
    std::vector<std::string> labels;
    const int keyed = std::min<int>(d.l2_keyed_count, FLOW_MAX_L2_KEYED);
    for (int row = 0; row < keyed; ++row) {
        const std::string key = rowKey(d.l2_keyed_points[row]);
        if (row > 0 && key == rowKey(d.l2_keyed_points[row - 1])) continue; // one curve's rows
        labels.push_back(PositionText(keyLabel(key)));
    }
    if (keyed > 0) return labels;
    if (flow_data.size() > 1) {
        const char* dash = std::strchr(d.key_text, '-');
        return {dash ? dash + 1 : d.key_text};
    }
    return {""};
}

int PDiagramL02::RightLabelsWidth(PDiagram* canvas) {
    const int width = canvas->GetSize().cx;
    const int font = canvas->CreateFont(&l02_curve_font);
    int reach = 0;
    for (size_t i = 0; i < flow_data.size(); ++i) {
        for (const std::string& label : CurveLabels())
            reach = std::max(reach,
                             width / 200 +
                                 static_cast<int>(canvas->GetTextExtent(font, label.c_str()).cx));
        std::rotate(flow_data.begin(), flow_data.begin() + 1, flow_data.end());
    }
    return reach;
}

void PDiagramL02::AddGrids(PDiagram* canvas) {
    PDiagramCommon::AddGrids(canvas);
    float lo = 0, hi = 0;
    if (GetL02Limits(canvas, lo, hi) != 0 || !(lo < hi)) return; // no throw axis to draw
    throw_max = hi;
    for (PLogGrid* grid : {&l02_main_axis.grid, &l02_minor_axis.grid}) {
        grid->min_val = lo;
        grid->max_val = hi;
    }
    AddGridWithDefaults(canvas, l02_main_axis.grid, GetDefaultL02MainAxisExtensionsSteps(), 1,
                        l02_main_axis.grid_pen, &l02_main_axis.grid_font);
    AddGridWithDefaults(canvas, l02_minor_axis.grid, GetDefaultL02SubAxisExtensionsSteps(), 1,
                        l02_minor_axis.grid_pen, nullptr);
}

void PDiagramL02::DrawL02AxisHeaderText(PDiagram* canvas) {
    const RECT area = canvas->GetDrawArea();
    PLogFont font = l02_main_axis.header_font;
    font.lfEscapement = font.lfOrientation = -900;
    const int x = canvas->PointsToLogical(font.lfHeight) + 50;
    int y = (area.top + area.bottom) / 2;
    const std::string& text = l02_main_axis.header_text.Text();
    if (text != "__L02M") {
        const std::string caption = text == DIAGRAM_DEFAULT ? Ylabel() : text;
        canvas->DrawText(canvas->CreateFont(&font), x, y, TA_BASELINE | TA_CENTER, caption.c_str());
        return;
    }
    // "L", subscript "0,2", ", m" down the axis.
    PLogFont small = font;
    small.lfHeight = font.lfHeight * 2 / 3;
    const unsigned align = TA_BASELINE | TA_LEFT;
    canvas->DrawText(canvas->CreateFont(&font), x, y, align, "L");
    y -= 24 * font.lfHeight;
    canvas->DrawText(canvas->CreateFont(&small), x, y, align, "0,2");
    y -= 28 * font.lfHeight;
    canvas->DrawText(canvas->CreateFont(&font), x, y, align, ", m");
}

int PDiagramL02::Draw(PDiagram* canvas) {
    PDiagramCommon::Draw(canvas);
    throw_max = 0;
    throw_read = false;
    AddGrids(canvas);
    canvas->DrawGrids();
    DrawL02AxisHeaderText(canvas);
    if (throw_max <= 0) return 0; // no throw data: frame and flow axis only
    ForEachRecordFirst([&](int) { DrawL02Curves(canvas); });
    DrawOperatingPoint(canvas);
    DrawLegend(canvas, l02_curve_pen);
    return 0;
}

void PDiagramL02::DrawL02Curves(PDiagram* canvas) {
    const PFlowData& d = first();
    const std::vector<std::string> labels = CurveLabels();
    const int keyed = std::min<int>(d.l2_keyed_count, FLOW_MAX_L2_KEYED);
    if (keyed > 0) {
        size_t curve = 0;
        for (int row = 0; row < keyed; ++row) {
            const std::string key = rowKey(d.l2_keyed_points[row]);
            if (row > 0 && key == rowKey(d.l2_keyed_points[row - 1])) continue; // one curve's rows
            qvl02pointstype points[2];
            const int n = d.L2FindCurve(points, key.c_str());
            if (n < 1) return;
            DrawL02Curves_CurveConstant(canvas, points, n, labels[curve++]);
        }
        return;
    }
    const int n = std::min<int>(d.l2_count, FLOW_MAX_L2);
    if (n < 1) return;
    DrawL02Curves_CurveConstant(canvas, d.l2_points, std::min(n, 2), labels.front());
}

bool PDiagramL02::DrawL02Curves_CurveConstant(PDiagram* canvas, const qvl02pointstype* points,
                                              int n, const std::string& label) {
    const PFlowData& d = first();
    float e = 0, f = 0;
    // Equal throws at two flows give exponent 0: no power law to draw or
    // invert.
    if (PFlowData::L2Factors(points, n, e, f) != 0 || !(std::fabs(e) > 1e-6f) || !(f > 0) ||
        !std::isfinite(e) || !std::isfinite(f))
        return false;
    // The throw at the operating point is read on the first curve drawn.
    if (operation_point.q > 0 && !throw_read) {
        throw_read = true;
        float length = f * std::pow(operation_point.q, e);
        d.ParamL2Corr(length);
        operation_point.L = length;
    }
    const float xMin = canvas->GetXMinVal(), xMax = canvas->GetXMaxVal();
    float q2 = xMax;
    float l1 = f * std::pow(xMin, e), l2 = f * std::pow(xMax, e);
    const bool cut = l2 > throw_max;
    if (cut) {
        q2 = std::pow(throw_max / f, 1 / e);
        l2 = throw_max;
    }
    d.ParamL2Corr(l1);
    d.ParamL2Corr(l2);
    const PLogPen pen = RecordPen(l02_curve_pen);
    canvas->DrawLineVal(canvas->CreatePen(&pen), xMin, l1, q2, l2);
    if (label.empty()) return true;
    const int width = canvas->GetSize().cx;
    const int x = canvas->XValToLog(q2) + width / 200;
    const int font = canvas->CreateFont(&l02_curve_font);
    // Labels of lines that end close together step along the upper edge
    // or down the right one until clear of the labels before.
    const int step = width / 200;
    if (cut)
        DrawClearText(canvas, font, x, canvas->YValToLog(l2), TA_BOTTOM | TA_CENTER, label, step,
                      0);
    else
        DrawClearText(canvas, font, x, canvas->YValToLog(l2) - width / 50, TA_BOTTOM | TA_LEFT,
                      label, 0, -step);
    return true;
}

void PDiagramL02::DrawOperatingPoint(PDiagram* canvas) {
    // As in the pressure-drop diagram: circles on the plot, else a line at
    // the flow.
    const float q = operation_point.q, length = operation_point.L;
    const int pen = canvas->CreatePen(&l02_curve_pen);
    const int width = canvas->GetSize().cx;
    const bool flowInside = inPlotRange(q, canvas->GetXMinVal(), canvas->GetXMaxVal());
    if (flowInside && inPlotRange(length, canvas->GetYMinVal(), canvas->GetYMaxVal())) {
        for (int radius : {width / 50, width / 100, width / 200})
            canvas->DrawCircleVal(pen, 0, q, length, radius);
    } else if (flowInside) {
        canvas->DrawLineVal(pen, q, canvas->GetYMinVal(), q, canvas->GetYMaxVal());
    }
}
