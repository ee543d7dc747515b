// The layout of a diagram around its texts (FitDrawArea) and the legend of
// several records.
#include "velkora/PDiagramCommon.h"

#include <algorithm>

using namespace velkora::gdi;

namespace {

// Colours of the records' curves, 0x00BBGGRR; the first keeps the style's.
constexpr COLORREF kRecordColors[] = {
    RGB(0, 0, 200),   RGB(0, 130, 0),   RGB(170, 0, 170),   RGB(220, 110, 0),
    RGB(0, 140, 150), RGB(140, 80, 20), RGB(110, 110, 110),
};

int widest(PDiagram* canvas, int font, const std::vector<std::string>& texts) {
    int width = 0;
    for (const std::string& text : texts)
        width = std::max(width, static_cast<int>(canvas->GetTextExtent(font, text.c_str()).cx));
    return width;
}

} // namespace

RECT PDiagramCommon::TextBox(PDiagram* canvas, int font, int x, int y, unsigned align,
                             const char* text) {
    const SIZE size = canvas->GetTextExtent(font, text);
    RECT box{x, y, x + size.cx, y - size.cy};
    if ((align & TA_CENTER) == TA_CENTER)
        box.left = x - size.cx / 2, box.right = box.left + size.cx;
    else if (align & TA_RIGHT)
        box.left = x - size.cx, box.right = x;
    if ((align & TA_BASELINE) == TA_BASELINE) // about a quarter of a line below the baseline
        box.bottom = y - size.cy / 4, box.top = box.bottom + size.cy;
    else if (align & TA_BOTTOM)
        box.bottom = y, box.top = y + size.cy;
    return box;
}

bool PDiagramCommon::CoversTakenLabel(const RECT& box) const {
    for (const RECT& taken : taken_label_boxes)
        if (box.left < taken.right && taken.left < box.right && box.bottom < taken.top &&
            taken.bottom < box.top)
            return true;
    return false;
}

void PDiagramCommon::DrawClearText(PDiagram* canvas, int font, int x, int y, unsigned align,
                                   const std::string& text, int dx, int dy) {
    for (int tries = 0; tries < 50; ++tries) {
        if (!CoversTakenLabel(TextBox(canvas, font, x, y, align, text.c_str()))) break;
        x += dx;
        y += dy;
    }
    canvas->DrawText(font, x, y, align, text.c_str());
    taken_label_boxes.push_back(TextBox(canvas, font, x, y, align, text.c_str()));
}

int PDiagramCommon::CellHeight(PDiagram* canvas, const PLogFont& font) {
    return canvas->GetTextExtent(canvas->CreateFont(&font), "0").cy;
}

void PDiagramCommon::FlowRange(float& qmin, float& qmax) const {
    qmin = flow_data.front()->header.qmin;
    qmax = flow_data.front()->header.qmax;
    for (const auto& data : flow_data) {
        qmin = std::min(qmin, data->header.qmin);
        qmax = std::max(qmax, data->header.qmax);
    }
}

PLogPen PDiagramCommon::RecordPen(const PLogPen& pen) const {
    PLogPen record = pen;
    if (flow_data.size() > 1 && record_index > 0)
        record.lopnColor = kRecordColors[(record_index - 1) % std::size(kRecordColors)];
    return record;
}

std::vector<PDiagramCommon::LegendEntry> PDiagramCommon::LegendLayout(PDiagram* canvas,
                                                                      int& rows) const {
    std::vector<LegendEntry> entries;
    rows = 0;
    if (flow_data.size() < 2) return entries;
    const int width = canvas->GetSize().cx;
    const int font = canvas->CreateFont(&main_axis.grid_font);
    const int sample = width / 25, gap = width / 100, margin = width / 50;
    int x = margin;
    rows = 1;
    for (const auto& data : flow_data) {
        const std::string text = data->key_text;
        const int entry = sample + gap + canvas->GetTextExtent(font, text.c_str()).cx;
        if (x > margin && x + entry > width - margin) {
            x = margin;
            ++rows;
        }
        entries.push_back({x, rows - 1, text});
        x += entry + 2 * gap;
    }
    return entries;
}

void PDiagramCommon::DrawLegend(PDiagram* canvas, const PLogPen& pen) {
    int rows = 0;
    const std::vector<LegendEntry> entries = LegendLayout(canvas, rows);
    if (entries.empty()) return;
    const int width = canvas->GetSize().cx;
    const int sample = width / 25, gap = width / 100;
    const int cell = CellHeight(canvas, main_axis.grid_font);
    const int top = fit_plot ? legend_top : rows * cell + width / 100;
    const int font = canvas->CreateFont(&main_axis.grid_font);
    for (size_t i = 0; i < entries.size(); ++i) {
        const LegendEntry& e = entries[i];
        const int y = top - e.row * cell;
        record_index = static_cast<int>(i);
        const PLogPen recordPen = RecordPen(pen);
        canvas->DrawLine(canvas->CreatePen(&recordPen), e.x, y - cell / 2, e.x + sample,
                         y - cell / 2);
        canvas->DrawText(font, e.x + sample + gap, y, TA_TOP | TA_LEFT, e.text.c_str());
    }
    record_index = 0;
}

void PDiagramCommon::FitDrawArea(PDiagram* canvas) {
    const SIZE size = canvas->GetSize();
    const int gap = size.cx / 200;
    const MAINAXIS& value = ValueAxis();
    const int flowFont = canvas->CreateFont(&main_axis.grid_font);
    const int valueFont = canvas->CreateFont(&value.grid_font);
    const int flowCell = CellHeight(canvas, main_axis.grid_font);
    const int valueCell = CellHeight(canvas, value.grid_font);
    const int valueHalf = canvas->PointsToLogical(value.grid_font.lfHeight) / 2;
    const int flowHalf = canvas->PointsToLogical(main_axis.grid_font.lfHeight) / 2;

    // Above the plot: the title 2 mm below the edge, then a row for labels
    // standing on the curves' upper ends.
    RECT area;
    area.top = size.cy - 200 - CellHeight(canvas, header_font) - gap - size.cx / 250 - flowCell;

    // Left: the value caption (its baseline 0.5 mm right of its height from
    // the edge, turned, its glyphs reaching right), the labels, their shift.
    const int captionHeight = canvas->PointsToLogical(value.header_font.lfHeight);
    area.left = captionHeight + 50 + CellHeight(canvas, value.header_font) - captionHeight / 4 +
                gap + widest(canvas, valueFont, ValueAxisLabels()) +
                static_cast<int>(value.grid.label_shift);

    // Right: the end labels and tags, and half the last flow label.
    float qmin = 0, qmax = 0;
    FlowRange(qmin, qmax);
    PLogGrid flowGrid = main_axis.grid;
    flowGrid.min_val = qmin;
    flowGrid.max_val = qmax;
    const std::vector<std::string> flowLabels = GridLabels(
        PreparedGrid(flowGrid, GetDefaultAirFlowMainAxisExtensionsSteps(), kx_unit(), true), qmin,
        qmax);
    const int lastHalf =
        flowLabels.empty() ? 0 : canvas->GetTextExtent(flowFont, flowLabels.back().c_str()).cx / 2;
    area.right = size.cx - gap - std::max(RightLabelsWidth(canvas), lastHalf);

    // Below, from the canvas's lower edge up: the legend, the level caption
    // in a row of its own when it does not fit beside the flow caption, the
    // flow caption, the flow labels hung clear of the lowest value label.
    // Texts hang from their tops.
    const std::string level = LevelCaption();
    const PLogFont& levelFont = LevelCaptionFont();
    const int levelWidth =
        level.empty() ? 0 : canvas->GetTextExtent(canvas->CreateFont(&levelFont), level.c_str()).cx;
    const int captionWidth =
        canvas->GetTextExtent(canvas->CreateFont(&main_axis.header_font), FlowCaption().c_str()).cx;
    const bool levelRow = !level.empty() && (area.left + area.right + captionWidth) / 2 + gap >
                                                area.right - levelWidth;
    const int captionCell = CellHeight(canvas, main_axis.header_font);
    const int levelCell = level.empty() ? 0 : CellHeight(canvas, levelFont);
    int legendRows = 0;
    LegendLayout(canvas, legendRows);
    legend_top = gap + legendRows * flowCell;
    const int levelTop = legend_top + gap + levelCell;
    caption_top =
        (levelRow ? levelTop : legend_top) + gap + std::max(captionCell, levelRow ? 0 : levelCell);
    const int flowTop = caption_top + gap + flowCell;
    area.bottom = flowTop + valueCell - valueHalf + gap;
    main_axis.grid.label_offset = 0;
    main_axis.grid.label_shift = static_cast<uint32_t>(area.bottom - flowTop + flowHalf);
    if (!level.empty())
        PlaceLevelCaption(area.right, levelRow ? levelTop : caption_top, TA_TOP | TA_RIGHT);
    canvas->SetDrawArea(area);
}
