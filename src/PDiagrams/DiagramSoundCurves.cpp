// The sound curves of the pressure-drop diagram: for every level, the point
// on each pressure curve where the device's A-weighted level reaches it,
// marked and tagged with the level.
#include "velkora/PDiagramDP.h"

#include "PLib/Report.h"
#include "velkora/PDebug.h"

#include "PDiagrams/PlotRange.h"

#include <cmath>
#include <cstring>

using namespace velkora::gdi;

namespace {

constexpr int kMaxGroups = 20;
constexpr int kMaxLevels = 20;

} // namespace

bool PDiagramDP::SoundWorkingList(std::vector<lwpointtype>& list, bool flowAsX,
                                  bool flowAsK) const {
    const PFlowData& d = first();
    const int n = std::min<int>(d.sound_count, FLOW_MAX_SOUND);
    list.clear();
    for (int i = 0; i < n; ++i) {
        const SoundPoint& p = d.sound_points[i];
        float dp = p.dp;
        d.ParamDpCorr(p.flow, dp);
        if (p.flow < 1e-6f || dp < 1e-6f) return false;
        lwpointtype point{0, flowAsK ? p.flow : dp / (p.flow * p.flow), flowAsX ? p.flow : dp, {}};
        for (int band = 0; band < FLOW_BANDS; ++band)
            point.lw[band] = p.lw[band];
        d.ParamLwCorr(point.lw);
        list.push_back(point);
    }
    return !list.empty();
}

// Groups consecutive points of one damper position (k-values within 10 %)
// or one set flow (within 0.1); the number of groups, 0 when a group has
// a single point or there are too many.
int PDiagramDP::GroupPoints(std::vector<lwpointtype>& list, bool byFlow) const {
    int group = 0;
    float groupValue = list.front().k;
    int members = 0;
    for (lwpointtype& p : list) {
        const bool joins = byFlow ? std::fabs(p.k - groupValue) <= 0.1f
                                  : std::fabs(p.k - groupValue) <= 0.1f * groupValue;
        if (!joins) {
            if (members < 2 || ++group >= kMaxGroups) return 0;
            groupValue = p.k;
            members = 0;
        }
        p.group = group;
        ++members;
    }
    return members < 2 ? 0 : group + 1;
}

std::vector<float> PDiagramDP::LevelsFromRange() const {
    const int16_t low = first().lp_range[0], high = first().lp_range[1];
    std::vector<float> levels;
    if (low >= 1 && high >= 1 && lp_step >= 1) {
        const int count = std::min((high - low) / lp_step + 1, kMaxLevels);
        for (int i = 0; i < count; ++i)
            levels.push_back(static_cast<float>(low + i * lp_step));
    }
    return levels;
}

std::vector<float> PDiagramDP::LevelsFromData(const std::vector<lwpointtype>& list,
                                              bool fixedStep) const {
    std::vector<float> levels = LevelsFromRange();
    if (!levels.empty()) return levels;
    float least = 1e9f, greatest = -1e9f;
    for (const lwpointtype& p : list) {
        const float level = first().LpA(p.lw);
        least = std::min(least, level);
        greatest = std::max(greatest, level);
    }
    const int low = std::max(25, 5 * static_cast<int>(std::floor(least / 5)));
    const int high = std::min(60, std::max(low + 5, 5 * static_cast<int>(std::ceil(greatest / 5))));
    const int wide = high - low <= 20 ? 5 : 10;
    const int step = fixedStep || lp_step < 1 ? wide : lp_step;
    for (int level = low; level <= high + 1 && levels.size() < 10; level += step)
        levels.push_back(static_cast<float>(level));
    return levels;
}

float PDiagramDP::DrawSoundCurves_FindLpPointDp(int n, const lwpointtype* points, float level,
                                                int group) const {
    int start = 0;
    while (start < n && points[start].group != group)
        ++start;
    int end = start;
    while (end < n && points[end].group == group)
        ++end;
    if (end - start < 2) return 0;
    int i = start;
    auto levelAt = [&](float x) {
        float lw[FLOW_BANDS];
        for (int band = 0; band < FLOW_BANDS; ++band)
            lw[band] = PFlowData::LogLinInterp(points[i].x, points[i + 1].x, x, points[i].lw[band],
                                               points[i + 1].lw[band]);
        return first().LpA(lw);
    };
    while (i < end - 2 && first().LpA(points[i + 1].lw) < level)
        ++i;
    float lo = points[i].x, hi = points[i + 1].x;
    if (level <= levelAt(lo)) {
        do {
            lo /= 10;
            if (lo < 0.01f) return 0;
        } while (levelAt(lo) >= level);
        hi = points[i].x;
    } else if (level > levelAt(hi)) {
        do {
            hi *= 2;
            if (hi > 20000) return 0;
        } while (levelAt(hi) <= level);
        lo = points[i + 1].x;
    }
    float mid = lo;
    for (int halving = 0; halving <= 1000; ++halving) {
        mid = (lo + hi) / 2;
        const float found = levelAt(mid);
        if (std::fabs(level - found) < 0.1f) break;
        (found < level ? lo : hi) = mid;
    }
    return mid;
}

void PDiagramDP::DrawSoundCurves(PDiagram* canvas) {
    if (first().sound_count < 1) return;
    switch (first().curve_type) {
    case FLOW_CONST_K:
    case FLOW_CONST_K_VELOCITY:
        DrawSoundCurves_LpCurvesConstant(canvas);
        break;
    case FLOW_FLOATING: // marked only for floating curves with a k-point
        if (first().k_point_count > 0) DrawSoundCurves_LpCurvesFloating(canvas);
        break;
    case FLOW_DAMPER:
    case FLOW_DAMPER_VELOCITY:
        DrawSoundCurves_LpCurvesDamper(canvas);
        break;
    case FLOW_CONST_FLOW:
        DrawSoundCurves_LpCurvesConstQv(canvas);
        break;
    default:
        break;
    }
}

void PDiagramDP::DrawSoundCurves_LpCurvesConstant(PDiagram* canvas) {
    const int width = canvas->GetSize().cx;
    const int r = sound_curves_pen.lopnWidth.x > 0 ? 2 * sound_curves_pen.lopnWidth.x : width / 100;
    const int pen = canvas->CreatePen(&sound_curves_pen);
    const int brush = canvas->CreateBrush(&sound_circles_brush);
    std::vector<lwpointtype> list;
    if (!SoundWorkingList(list, false, false)) return;
    std::vector<float> levels = LevelsFromRange();
    if (levels.empty()) levels = {25, 30, 35, 40};
    const float k0 = list.front().k;
    const bool combined = flow_data.size() > 1 && GetNumberOfFamilies() == 1;
    bool firstTag = true;
    for (size_t slot = 0; slot < levels.size(); ++slot) {
        float dp = DrawSoundCurves_FindLpPointDp(static_cast<int>(list.size()), list.data(),
                                                 levels[slot], 0);
        if (dp < 0.0001f) continue;
        const float q = std::sqrt(dp / k0);
        dp = k0 * q * q;
        CheckPstConversion(q, dp);
        if (!combined) {
            canvas->DrawCircleVal(pen, brush, q, dp, r);
            DrawLpATag(canvas, firstTag, k0, q, dp, levels[slot], r + 10, 4 * r, false);
        } else if (device_index >= DIAGRAM_MAX_DEVICES ||
                   slot >= DiagramDevicePoints::kLevels - 1) {
            VK_REPORT(velkora::Severity::Warning, "PDiagrams/PDiagramDP",
                      "PDiagramDP::DrawSoundCurves_LpCurvesConstant() : too many devices or "
                      "points");
        } else {
            device_points[device_index].points[slot] = {q, dp, levels[slot]};
        }
    }
}

void PDiagramDP::DrawSoundCurves_LpCurvesFloating(PDiagram* canvas) {
    const int radius = canvas->GetSize().cx / 100;
    const int pen = canvas->CreatePen(&sound_curves_pen);
    const int brush = canvas->CreateBrush(&sound_circles_brush);
    const int font = canvas->CreateFont(&sound_values_font);
    std::vector<lwpointtype> list;
    if (!SoundWorkingList(list, true, false)) return;
    std::vector<float> levels = LevelsFromRange();
    if (levels.empty()) levels = {25, 30, 35, 40};
    bool firstLabel = true;
    for (float level : levels) {
        const float q =
            DrawSoundCurves_FindLpPointDp(static_cast<int>(list.size()), list.data(), level, 0);
        float dp = first().FloatingDp(q);
        if (q <= 0 || !InsidePlot(canvas, q, dp)) continue;
        CheckPstConversion(q, dp);
        canvas->DrawCircleVal(pen, brush, q, dp, radius);
        const std::string text = LevelText(canvas, firstLabel, level);
        canvas->DrawText(font, canvas->XValToLog(q) + 5 + radius, canvas->YValToLog(dp), 0,
                         text.c_str());
    }
}

void PDiagramDP::DrawSoundCurves_LpCurvesDamper(PDiagram* canvas) {
    const int width = canvas->GetSize().cx;
    const int r = sound_curves_pen.lopnWidth.x > 0 ? 2 * sound_curves_pen.lopnWidth.x : width / 100;
    const int pen = canvas->CreatePen(&sound_curves_pen);
    std::vector<lwpointtype> list;
    if (!SoundWorkingList(list, false, false)) return;
    const int groups = GroupPoints(list, false);
    if (groups == 0) return;
    std::vector<float> groupK(groups); // each group's first k-value
    for (auto p = list.rbegin(); p != list.rend(); ++p)
        groupK[p->group] = p->k;
    bool firstTag = true;
    for (float level : LevelsFromData(list, false)) {
        std::vector<float> points;
        for (int g = 0; g < groups; ++g) {
            float dp =
                DrawSoundCurves_FindLpPointDp(static_cast<int>(list.size()), list.data(), level, g);
            if (dp <= 0) continue;
            const float q = std::sqrt(dp / groupK[g]);
            CheckPstConversion(q, dp);
            points.push_back(q);
            points.push_back(dp);
        }
        const int n = static_cast<int>(points.size() / 2);
        if (n < 1) continue;
        canvas->DrawCurveVal(pen, points.data(), n, 100);
        const size_t last = points.size() - 2;
        const bool lastInside = InsidePlot(canvas, points[last], points[last + 1]);
        if (!lastInside && InsidePlot(canvas, points[0], points[1]))
            DrawLpATag(canvas, firstTag, groupK[0], points[0], points[1], level, -(r + 10), 4 * r,
                       true);
        else
            DrawLpATag(canvas, firstTag, groupK[n - 1], points[last], points[last + 1], level,
                       r + 10, 4 * r, false, &points);
    }
}

void PDiagramDP::DrawSoundCurves_LpCurvesConstQv(PDiagram* canvas) {
    const int width = canvas->GetSize().cx;
    const int pen = canvas->CreatePen(&sound_curves_pen);
    const int font = canvas->CreateFont(&sound_values_font);
    std::vector<lwpointtype> list;
    if (!SoundWorkingList(list, false, true)) return;
    const int groups = GroupPoints(list, true);
    if (groups == 0) return;
    std::vector<float> groupFlow(groups); // each group's first flow
    for (auto p = list.rbegin(); p != list.rend(); ++p)
        groupFlow[p->group] = p->k;
    bool firstLabel = true;
    for (float level : LevelsFromData(list, true)) {
        std::vector<float> points;
        for (int g = 0; g < groups; ++g) {
            float dp =
                DrawSoundCurves_FindLpPointDp(static_cast<int>(list.size()), list.data(), level, g);
            if (dp <= 0) continue;
            CheckPstConversion(groupFlow[g], dp);
            points.push_back(groupFlow[g]);
            points.push_back(dp);
        }
        const int n = static_cast<int>(points.size() / 2);
        if (n < 1) continue;
        canvas->DrawCurveVal(pen, points.data(), n, 100);
        int x = 0, y = 0;
        if (!LastPointInPlot(canvas, points, x, y)) continue;
        const std::string text = LevelText(canvas, firstLabel, level);
        canvas->DrawText(font, x + width / 200, y, 0, text.c_str());
    }
}

bool PDiagramDP::LastPointInPlot(PDiagram* canvas, const std::vector<float>& points, int& x,
                                 int& y) const {
    const float yMin = canvas->GetYMinVal(), yMax = canvas->GetYMaxVal();
    const auto inside = [&](size_t i) {
        return inPlotRange(points[2 * i], canvas->GetXMinVal(), canvas->GetXMaxVal()) &&
               inPlotRange(points[2 * i + 1], yMin, yMax);
    };
    for (size_t i = points.size() / 2; i-- > 0;) {
        const int xi = canvas->XValToLog(points[2 * i]), yi = canvas->YValToLog(points[2 * i + 1]);
        if (inside(i)) {
            x = xi, y = yi;
            return true;
        }
        if (i == 0 || !inside(i - 1)) continue;
        // The line leaves the plot between the two points: where it crosses
        // the plot's upper or lower edge.
        const int x0 = canvas->XValToLog(points[2 * i - 2]);
        const int y0 = canvas->YValToLog(points[2 * i - 1]);
        const int edge = canvas->YValToLog(points[2 * i + 1] > yMax ? yMax : yMin);
        x = yi == y0 ? x0 : x0 + (xi - x0) * (edge - y0) / (yi - y0);
        y = edge;
        return true;
    }
    return false;
}

std::string PDiagramDP::LevelText(PDiagram* canvas, bool& first, float level) {
    const std::string text = PDebug::FormatOutputString("%.0f", level);
    if (!first || !lpa_label[0]) return text;
    first = false;
    if (tag_along_curve || tag_x < 1 || tag_y < 1) return text + " " + lpa_label;
    DrawLevelCaptionOnce(canvas);
    return text;
}

void PDiagramDP::DrawLevelCaptionOnce(PDiagram* canvas) {
    if (level_caption_drawn) return;
    level_caption_drawn = true;
    canvas->DrawText(canvas->CreateFont(&sound_header_font), tag_x, tag_y, tag_align, lpa_label);
}

int PDiagramDP::TurnedFont(PDiagram* canvas, const PLogFont& font, int x1, int y1, int x2, int y2) {
    // The canvas's y runs upwards; the angle is taken as on a page (y down)
    // so that the escapement turns the text along the line.
    const float angle = AngleOfLineFromX(static_cast<float>(x1), static_cast<float>(-y1),
                                         static_cast<float>(x2), static_cast<float>(-y2));
    PLogFont turned = font;
    turned.lfEscapement = turned.lfOrientation = static_cast<int32_t>((360 - angle) * 10);
    return canvas->CreateFont(&turned);
}

void PDiagramDP::DrawLpALabelAlongCurve(PDiagram* canvas, float k, float q, float dp,
                                        int distance) {
    float q2 = 2 * q, dp2 = k * q2 * q2;
    CheckPstConversion(q2, dp2);
    const int tx = canvas->XValToLog(q), ty = canvas->YValToLog(dp);
    const int font = TurnedFont(canvas, sound_header_font, tx, ty, canvas->XValToLog(q2),
                                canvas->YValToLog(dp2));
    if (tag_x >= 1 && tag_y >= 1) {
        canvas->DrawText(font, tag_x, tag_y, tag_align, lpa_label);
        return;
    }
    // Across from the middle of the curve's visible stretch.
    const float xMin = canvas->GetXMinVal(), xMax = canvas->GetXMaxVal();
    const float yMin = canvas->GetYMinVal(), yMax = canvas->GetYMaxVal();
    float qa = xMin, pa = k * xMin * xMin;
    if (pa < yMin) pa = yMin, qa = std::sqrt(yMin / k);
    float qb = xMax, pb = k * xMax * xMax;
    if (pb > yMax) pb = yMax, qb = std::sqrt(yMax / k);
    const int x1 = canvas->XValToLog(qa), y1 = canvas->YValToLog(pa);
    const int x2 = canvas->XValToLog(qb), y2 = canvas->YValToLog(pb);
    const double a = AngleOfLineFromX(static_cast<float>(x1), static_cast<float>(y1),
                                      static_cast<float>(x2), static_cast<float>(y2)) *
                     3.1415927 / 180;
    const int x = static_cast<int>(std::floor(distance * std::sin(a))) + (x2 - x1) / 2 + x1;
    const int y = (y2 - y1) / 2 + y1 - static_cast<int>(std::floor(distance * std::cos(a)));
    canvas->DrawText(font, x, y, tag_align, lpa_label);
}

void PDiagramDP::DrawLpATag(PDiagram* canvas, bool& firstTag, float k, float q, float dp,
                            float level, int xOffset, int labelDistance, bool align,
                            const std::vector<float>* curve) {
    if (q < canvas->GetXMinVal() || q > canvas->GetXMaxVal() || dp < canvas->GetYMinVal() ||
        dp > canvas->GetYMaxVal())
        return;
    std::string text = PDebug::FormatOutputString("%.0f", level);
    if (firstTag && lpa_label[0]) {
        firstTag = false;
        if (!tag_along_curve && (tag_x < 1 || tag_y < 1))
            text = PDebug::FormatOutputString("%.0f %s", level, lpa_label);
        else if (tag_along_curve)
            DrawLpALabelAlongCurve(canvas, k, q, dp, labelDistance);
        else
            DrawLevelCaptionOnce(canvas);
    }
    const int font = canvas->CreateFont(&sound_values_font);
    unsigned textAlign = align ? TA_BOTTOM | TA_RIGHT : TA_TOP | TA_LEFT;
    int x = canvas->XValToLog(q), y = canvas->YValToLog(dp);
    auto freeAt = [&](int px, int py) {
        return TagIsFree(canvas, TextBox(canvas, font, px + xOffset, py, textAlign, text.c_str()));
    };
    if (!curve && !freeAt(x, y)) {
        // The mark's other sides: above right, below left, above left.
        const int side = std::abs(xOffset);
        const std::pair<unsigned, int> others[] = {
            {TA_BOTTOM | TA_LEFT, side}, {TA_TOP | TA_RIGHT, -side}, {TA_BOTTOM | TA_RIGHT, -side}};
        for (const auto& [otherAlign, otherOffset] : others) {
            if (TagIsFree(canvas,
                          TextBox(canvas, font, x + otherOffset, y, otherAlign, text.c_str()))) {
                textAlign = otherAlign;
                xOffset = otherOffset;
                break;
            }
        }
    }
    if (curve && !freeAt(x, y)) {
        // Back along the curve in steps of a quarter text height.
        const int step = std::max(1, canvas->GetTextExtent(font, text.c_str()).cy / 4);
        const RECT area = canvas->GetDrawArea();
        bool found = false;
        for (size_t i = curve->size() - 2; i >= 2 && !found; i -= 2) {
            const int x1 = canvas->XValToLog((*curve)[i]), y1 = canvas->YValToLog((*curve)[i + 1]);
            const int x0 = canvas->XValToLog((*curve)[i - 2]);
            const int y0 = canvas->YValToLog((*curve)[i - 1]);
            const int steps = static_cast<int>(std::hypot(x1 - x0, y1 - y0)) / step + 1;
            for (int s = 1; s <= steps && !found; ++s) {
                const int px = x1 + (x0 - x1) * s / steps, py = y1 + (y0 - y1) * s / steps;
                if (px <= area.left || px >= area.right || py <= area.bottom || py >= area.top)
                    continue;
                if (freeAt(px, py)) x = px, y = py, found = true;
            }
        }
    }
    canvas->DrawText(font, x + xOffset, y, textAlign, text.c_str());
    taken_label_boxes.push_back(TextBox(canvas, font, x + xOffset, y, textAlign, text.c_str()));
}

bool PDiagramDP::TagIsFree(PDiagram* canvas, const RECT& box) const {
    // The flow axis labels hang from below the plot's bottom edge, their
    // line reaching half its height back above where they hang.
    const PLogGrid& axis = main_axis.grid;
    int labelsTop = canvas->GetDrawArea().bottom;
    if (axis.position == GRID_POSITION_BOTTOM)
        labelsTop =
            std::max(labelsTop, labelsTop - axis.label_offset - static_cast<int>(axis.label_shift) +
                                    canvas->PointsToLogical(main_axis.grid_font.lfHeight) / 2);
    const RECT area = canvas->GetDrawArea();
    if (box.bottom < labelsTop || box.left < area.left || box.top > area.top) return false;
    return !CoversTakenLabel(box);
}
