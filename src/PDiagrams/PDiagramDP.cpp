#include "velkora/PDiagramDP.h"
#include "velkora/PDebug.h"

#include "PDiagrams/PlotRange.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace velkora::gdi;

namespace {

PLogFont redFont() {
    PLogFont font = velkora::diagrams::defaultFont(0);
    font.text_color = 0xFF;
    font.back_color = 0xFFFFFF;
    font.transparent = false;
    return font;
}

} // namespace

PDiagramDP::PDiagramDP() {
    InitValueAxes(dp_main_axis, dp_minor_axis, 5, 1000);
    dp_curves_pen.lopnWidth = main_axis.grid_pen.lopnWidth;
    damper_position_font = main_axis.grid_font;
    lp_header.FromString(DIAGRAM_DEFAULT);
    lw_header.FromString(DIAGRAM_DEFAULT);
    sound_steps.FromString(DIAGRAM_DEFAULT);
    sound_curves_pen.lopnColor = 0xFF;
    sound_circles_brush.lbColor = 0xFF;
    sound_circles_brush.lbHatch = 5;
    sound_values_font = redFont();
    sound_header_font = redFont();

    AddObject("DpMainAxis.HeaderLogText", &dp_main_axis.header_text);
    AddObject("DpMainAxis.HeaderLogFont", &dp_main_axis.header_font);
    AddObject("DpMainAxis.Grid.LogGrid", &dp_main_axis.grid);
    AddObject("DpMainAxis.Grid.LogPen", &dp_main_axis.grid_pen);
    AddObject("DpMainAxis.Grid.LogFont", &dp_main_axis.grid_font);
    AddObject("DpSubAxis.Grid.LogGrid", &dp_minor_axis.grid);
    AddObject("DpSubAxis.Grid.LogPen", &dp_minor_axis.grid_pen);
    AddObject("DpSubAxis.Grid.LogFont", &dp_minor_axis.grid_font);
    AddObject("DpCurvesLogPen", &dp_curves_pen);
    AddObject("DamperPositionLogFont", &damper_position_font);
    AddObject("SoundCurvesLp10AHeader", &lp_header);
    AddObject("SoundCurvesLwAHeader", &lw_header);
    AddObject("SoundCurvesSteps", &sound_steps);
    AddObject("SoundCurvesLogPen", &sound_curves_pen);
    AddObject("SoundCirclesLogBrush", &sound_circles_brush);
    AddObject("SoundCurvesValuesLogFont", &sound_values_font);
    AddObject("SoundCurvesHeaderLogFont", &sound_header_font);
}

int PDiagramDP::Load(const char* text) {
    return LoadSection(text, "PDiagramDP");
}

int PDiagramDP::Save(std::string* out) const {
    return SaveSection(out, "PDiagramDP");
}

void PDiagramDP::Set_yunit(int unit) {
    if (unit >= 0 && unit <= 2) y_unit = static_cast<int16_t>(unit);
}

void PDiagramDP::SetLpALabel(const char* text) {
    std::snprintf(lpa_label, sizeof lpa_label, "%s", text ? text : "");
}

void PDiagramDP::SetDamperposLabel(const char* text) {
    std::snprintf(damper_label, sizeof damper_label, "%s", text ? text : "");
}

void PDiagramDP::SetLpATagPos(bool alongCurve, int x, int y, unsigned align) {
    tag_along_curve = alongCurve;
    if (x > 0) tag_x = x;
    if (y > 0) tag_y = y;
    tag_align = align;
}

const char* PDiagramDP::GetDefaultDpMainAxisExtensionsSteps() {
    return "5;10;20;50;100;200;300;500;1000;1500;2000;3000;5000;10000;20000;30000;50000;100000";
}

const char* PDiagramDP::GetDefaultDpSubAxisExtensionsSteps() {
    return "6;7;8;9;15;30;40;60;70;80;90;150;250;400;750;1250;1750";
}

const char* PDiagramDP::GetDefaultSoundCurvesSteps() {
    return "5";
}

void PDiagramDP::OnAdded(PFlowData& data) {
    if (data.converted_older) y_unit = 1;
}

float PDiagramDP::ky_unit() const {
    static const float factors[] = {1, 0.001f, 0.004014631f};
    return factors[y_unit];
}

const char* PDiagramDP::XLabel() const {
    static const char* const labels[] = {"qv [l/s]", "qv [l/h]", "qv [m3/s]", "qv [m3/h]",
                                         "qv [cfm]"};
    return labels[x_unit];
}

std::string PDiagramDP::YLabel() const {
    static const char* const units[] = {"[Pa]", "[kPa]", "[\"WC]"};
    return std::string(dp_type == 1 ? "dpst " : "dpt ") + units[y_unit];
}

void PDiagramDP::CheckPstConversion(float q, float& dp) const {
    if (dp_type != 1 || flow_data.empty()) return;
    const PFlowData& d = first();
    const std::string cls(d.record_class, strnlen(d.record_class, 3));
    const float factor = cls == "ASD" || cls == "CCB" ? -1.0f : cls == "AEX" ? 1.0f : 0.0f;
    if (factor == 0) return;
    float v = q;
    if (!d.velocity_based) {
        if (d.duct_area < 1e-9f) return;
        v = (q / 1000) / d.duct_area;
    }
    dp += factor * 0.6f * v * v;
}

int PDiagramDP::Draw(PDiagram* canvas) {
    const bool lw = lwa_mode;
    const std::string header = (lw ? lw_header : lp_header).Text();
    std::string label = header;
    if (header == DIAGRAM_DEFAULT)
        label = lw ? "LwA" : "LpA10, dB(A)";
    else if (!lw && header == "__LP10ADBA")
        label = "Lp10A, dB(A)";
    else if (lw && header == "__LWADBA")
        label = "LwA, dB(A)";
    SetLpALabel(label.c_str());
    if (lw)
        for (auto& data : flow_data)
            data->SetRoomDamp(0);

    PDiagramCommon::Draw(canvas);
    AddGrids(canvas);
    canvas->DrawGrids();
    DrawDPAxisHeaderText(canvas);

    const std::string steps =
        sound_steps.Text() == DIAGRAM_DEFAULT ? GetDefaultSoundCurvesSteps() : sound_steps.Text();
    lp_step = static_cast<int16_t>(std::atoi(steps.c_str()));

    std::memset(device_points, 0, sizeof device_points);
    level_caption_drawn = false;
    ForEachRecordFirst([&](int index) {
        device_index = index;
        DrawDPCurves(canvas);
        DrawSoundCurves(canvas);
        device_points[index].size1 = first().header.size1;
        device_points[index].size2 = first().header.size2;
    });
    if (flow_data.size() > 1 && GetNumberOfFamilies() == 1) DrawLwPointsForManyDevices(canvas);
    DrawOperatingPoint(canvas);
    DrawLegend(canvas, dp_curves_pen);
    return 0;
}

std::vector<std::string> PDiagramDP::ValueAxisLabels() const {
    float lo = first().header.dptot_min, hi = first().header.dptot_max;
    for (const auto& data : flow_data) {
        lo = std::min(lo, data->header.dptot_min);
        hi = std::max(hi, data->header.dptot_max);
    }
    PLogGrid grid = dp_main_axis.grid;
    grid.min_val = lo;
    grid.max_val = hi;
    return GridLabels(PreparedGrid(grid, GetDefaultDpMainAxisExtensionsSteps(), ky_unit(), false),
                      lo, hi);
}

std::string PDiagramDP::DamperLabel(const PFlowData& data, int index) const {
    const float position = data.damper_points[index].position;
    const bool whole = std::fabs(position - std::round(position)) < 0.001f;
    if (index > 0 && !whole) return "";
    std::string label = PositionText(PDebug::FormatOutputString("%.0f", position));
    // The first position carries the damper label, when there is one.
    if (index == 0 && std::strspn(damper_label, " ") < std::strlen(damper_label))
        label = std::string(damper_label) + " " + label;
    return label;
}

int PDiagramDP::RightLabelsWidth(PDiagram* canvas) {
    const int width = canvas->GetSize().cx;
    // Level tags stand right of their marks, damper position labels right
    // of the lines' ends.
    int reach =
        width / 100 + 10 + canvas->GetTextExtent(canvas->CreateFont(&sound_values_font), "00").cx;
    const int font = canvas->CreateFont(&damper_position_font);
    for (const auto& data : flow_data)
        for (int i = 0; i < std::min<int>(data->damper_count, FLOW_MAX_DAMPER); ++i)
            reach = std::max(
                reach,
                width / 200 + static_cast<int>(
                                  canvas->GetTextExtent(font, DamperLabel(*data, i).c_str()).cx));
    return reach;
}

std::string PDiagramDP::LevelCaption() const {
    const bool sound = std::any_of(flow_data.begin(), flow_data.end(),
                                   [](const auto& data) { return data->sound_count > 0; });
    return sound ? lpa_label : "";
}

void PDiagramDP::PlaceLevelCaption(int x, int y, unsigned align) {
    tag_along_curve = false;
    tag_x = x;
    tag_y = y;
    tag_align = align;
}

void PDiagramDP::AddGrids(PDiagram* canvas) {
    PDiagramCommon::AddGrids(canvas);
    float lo = first().header.dptot_min, hi = first().header.dptot_max;
    int16_t lpLow = first().lp_range[0], lpHigh = first().lp_range[1];
    for (const auto& data : flow_data) {
        lo = std::min(lo, data->header.dptot_min);
        hi = std::max(hi, data->header.dptot_max);
        lpLow = std::min(lpLow, data->lp_range[0]);
        lpHigh = std::max(lpHigh, data->lp_range[1]);
    }
    if (flow_data.size() > 1 && GetNumberOfFamilies() == 1)
        for (auto& data : flow_data) {
            data->lp_range[0] = lpLow;
            data->lp_range[1] = lpHigh;
        }
    for (PLogGrid* grid : {&dp_main_axis.grid, &dp_minor_axis.grid}) {
        grid->min_val = lo;
        grid->max_val = hi;
    }
    // Pressures stay in Pa; the labels show the axis unit.
    AddGridWithDefaults(canvas, dp_main_axis.grid, GetDefaultDpMainAxisExtensionsSteps(), ky_unit(),
                        dp_main_axis.grid_pen, &dp_main_axis.grid_font);
    AddGridWithDefaults(canvas, dp_minor_axis.grid, GetDefaultDpSubAxisExtensionsSteps(), 1,
                        dp_minor_axis.grid_pen, nullptr);
}

void PDiagramDP::DrawDPAxisHeaderText(PDiagram* canvas) {
    const RECT area = canvas->GetDrawArea();
    PLogFont font = dp_main_axis.header_font;
    const int x = canvas->PointsToLogical(font.lfHeight) + 50;
    int y = (area.top + area.bottom) / 2;
    const std::string& text = dp_main_axis.header_text.Text();
    font.lfEscapement = font.lfOrientation = -900;
    if (text != "__DPT") {
        const std::string caption = text == DIAGRAM_DEFAULT ? YLabel() : text;
        canvas->DrawText(canvas->CreateFont(&font), x, y, TA_BASELINE | TA_CENTER, caption.c_str());
        return;
    }
    // Greek capital delta, p, subscript t, then the unit, down the axis.
    const int step = font.lfHeight;
    PLogFont symbol = font;
    std::strcpy(symbol.lfFaceName, "Symbol");
    symbol.lfCharSet = SYMBOL_CHARSET;
    PLogFont small = font;
    small.lfHeight = font.lfHeight * 2 / 3;
    const unsigned align = TA_BASELINE | TA_LEFT;
    canvas->DrawText(canvas->CreateFont(&symbol), x, y, align, "D");
    y -= 24 * step;
    canvas->DrawText(canvas->CreateFont(&font), x, y, align, "p");
    y -= 24 * step;
    canvas->DrawText(canvas->CreateFont(&small), x, y, align, "t");
    y -= 10 * step;
    canvas->DrawText(canvas->CreateFont(&font), x, y, align, y_unit == 1 ? ", kPa" : ", Pa");
}

void PDiagramDP::DrawDPCurves(PDiagram* canvas) {
    switch (first().curve_type) {
    case FLOW_CONST_K:
    case FLOW_CONST_K_VELOCITY:
        DrawConstantK(canvas);
        break;
    case FLOW_FLOATING:
        DrawFloating(canvas);
        break;
    case FLOW_DAMPER:
    case FLOW_DAMPER_VELOCITY:
        DrawDamperLines(canvas);
        break;
    default:
        break;
    }
}

void PDiagramDP::DrawConstantK(PDiagram* canvas) {
    const PFlowData& d = first();
    if (d.k_point_count < 1 || d.k_point.flow <= 0) return;
    float dpk = d.k_point.dp;
    d.ParamDpCorr(d.k_point.flow, dpk);
    const float k = dpk / (d.k_point.flow * d.k_point.flow);
    if (k <= 0) return;
    device_points[device_index].k = k;
    const float yMin = canvas->GetYMinVal(), yMax = canvas->GetYMaxVal();
    const float q1 = std::sqrt(yMin / k), q2 = std::sqrt(yMax / k);
    const PLogPen curvePen = RecordPen(dp_curves_pen);
    if (q1 > canvas->GetXMaxVal() || q2 < canvas->GetXMinVal()) return;
    float dp1 = yMin, dp2 = yMax;
    CheckPstConversion(q1, dp1);
    CheckPstConversion(q2, dp2);
    canvas->DrawLineVal(canvas->CreatePen(&curvePen), q1, dp1, q2, dp2);
}

void PDiagramDP::DrawFloating(PDiagram* canvas) {
    const PFlowData& d = first();
    const int n = std::min<int>(d.floating_count, FLOW_MAX_FLOATING);
    if (n < 1) return;
    std::vector<float> points;
    for (int i = 0; i < n; ++i) {
        const FlowPoint& p = d.floating_points[i];
        if (p.flow < 1e-5f || p.dp < 1e-5f) return;
    }
    const float xMin = canvas->GetXMinVal(), xMax = canvas->GetXMaxVal();
    const PLogPen curvePen = RecordPen(dp_curves_pen);
    auto add = [&](float q, float dp) {
        d.ParamDpCorr(q, dp);
        CheckPstConversion(q, dp);
        points.push_back(q);
        points.push_back(dp);
    };
    const FlowPoint& p0 = d.floating_points[0];
    const FlowPoint& pn = d.floating_points[n - 1];
    if (xMin < p0.flow) add(xMin, p0.dp / (p0.flow * p0.flow) * xMin * xMin);
    for (int i = 0; i < n; ++i)
        add(d.floating_points[i].flow, d.floating_points[i].dp);
    if (pn.flow < xMax) add(xMax, pn.dp / (pn.flow * pn.flow) * xMax * xMax);
    canvas->DrawPolylineVal(canvas->CreatePen(&curvePen), points.data(),
                            static_cast<int>(points.size() / 2));
}

void PDiagramDP::DrawDamperLines(PDiagram* canvas) {
    const PFlowData& d = first();
    const int n = std::min<int>(d.damper_count, FLOW_MAX_DAMPER);
    const PLogPen curvePen = RecordPen(dp_curves_pen);
    const int pen = canvas->CreatePen(&curvePen);
    const int font = canvas->CreateFont(&damper_position_font);
    const float xMin = canvas->GetXMinVal(), xMax = canvas->GetXMaxVal();
    const float yMin = canvas->GetYMinVal(), yMax = canvas->GetYMaxVal();
    const int width = canvas->GetSize().cx;
    for (int i = 0; i < n; ++i) {
        const DamperPoint& p = d.damper_points[i];
        if (p.flow <= 1e-6f) continue;
        float dp = p.dp;
        d.ParamDpCorr(p.flow, dp);
        CheckPstConversion(p.flow, dp);
        const float k = dp / (p.flow * p.flow);
        if (k <= 0) continue;
        float q1 = std::sqrt(yMin / k), dp1 = yMin, q2 = std::sqrt(yMax / k), dp2 = yMax;
        if (q1 < xMin) q1 = xMin, dp1 = k * xMin * xMin;
        if (q2 > xMax) q2 = xMax, dp2 = k * xMax * xMax;
        canvas->DrawLineVal(pen, q1, dp1, q2, dp2);
        // Only lines that cross the plot carry a label.
        if (q1 > xMax || dp1 > yMax || dp2 < yMin) continue;
        const std::string label = DamperLabel(d, i);
        if (label.empty()) continue;
        int x = canvas->XValToLog(q2), y = canvas->YValToLog(dp2);
        unsigned align = TA_BASELINE | TA_CENTER;
        const bool rightEdge = q2 >= 0.98f * xMax;
        if (rightEdge)
            x += width / 200, y -= width / 50, align = TA_BASELINE | TA_LEFT;
        else
            y += width / 250;
        // Labels of lines that leave close together step down the right
        // edge or along the upper one until clear of the labels before.
        const int step = width / 200;
        DrawClearText(canvas, font, x, y, align, label, rightEdge ? 0 : step,
                      rightEdge ? -step : 0);
    }
}

bool PDiagramDP::InsidePlot(PDiagram* canvas, float q, float dp) const {
    return inPlotRange(q, canvas->GetXMinVal(), canvas->GetXMaxVal()) &&
           inPlotRange(dp, canvas->GetYMinVal(), canvas->GetYMaxVal());
}

void PDiagramDP::DrawOperatingPoint(PDiagram* canvas) {
    const float q = operation_point.q, dp = operation_point.dp;
    const int pen = canvas->CreatePen(&dp_curves_pen);
    const int width = canvas->GetSize().cx;
    if (InsidePlot(canvas, q, dp)) {
        for (int radius : {width / 50, width / 100, width / 200})
            canvas->DrawCircleVal(pen, 0, q, dp, radius);
    } else if (inPlotRange(q, canvas->GetXMinVal(), canvas->GetXMaxVal())) {
        canvas->DrawLineVal(pen, q, canvas->GetYMinVal(), q, canvas->GetYMaxVal());
    }
}
