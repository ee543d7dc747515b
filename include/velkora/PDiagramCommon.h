#ifndef VELKORA_PDIAGRAM_COMMON_H
#define VELKORA_PDIAGRAM_COMMON_H
/// @file
/// PDiagramCommon: the base of the flow diagrams (pressure drop and sound,
/// PDiagramDP.h; throw, PDiagramL02.h). It owns the device records shown,
/// the title, the header and flow-axis styles and the flow unit, and draws
/// what every diagram shares: the title, the flow grids and the flow-axis
/// caption. Its style members are registered under fixed names so that a
/// host can store and restore a diagram's look (PDiagramSerialize.h).
///
/// Use: AddFlowData for every device, optionally the setters and Load, then
/// Draw on a device context as often as needed. A diagram owns its records
/// and is not copied.
#include "velkora/Export.h"
#include "velkora/PDiagram.h"
#include "velkora/PDiagramSerialize.h"
#include "velkora/PFlowData.h"
#include "velkora/PLogGrid.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

/// The labelled axis of a diagram: caption, grid, and the pen and font of
/// its lines and labels.
struct MAINAXIS {
    PLogText header_text; ///< caption of the axis
    PLogFont header_font; ///< font of the caption
    PLogGrid grid;        ///< the labelled grid lines
    PLogPen grid_pen;     ///< pen of the lines
    PLogFont grid_font;   ///< font of the labels
};

/// The minor lines between the labelled ones.
struct SUBAXIS {
    PLogGrid grid;      ///< the minor grid lines
    PLogPen grid_pen;   ///< pen of the lines
    PLogFont grid_font; ///< font (minor lines carry no labels)
};

/// The placeholder of a style text or step list that takes the default.
constexpr const char* DIAGRAM_DEFAULT = "__DEFAULT";

/// The most devices one diagram shows (the size of its per-device tables).
constexpr int DIAGRAM_MAX_DEVICES = 30;
/// Characters of the title, its terminator included.
constexpr int DIAGRAM_TITLE_SIZE = 256;

/// The base of the flow diagrams (see the file's description).
class VELKORA_API PDiagramCommon : public PDiagramSerialize {
public:
    /// An empty diagram with the default styles.
    PDiagramCommon();
    /// Frees the records the diagram holds.
    ~PDiagramCommon() override;

    /// Reads the style text of the concrete diagram ("<PDiagramDP>...", ...).
    virtual int Load(const char* text) = 0;
    /// Writes the style text of the concrete diagram to `out`.
    virtual int Save(std::string* out) const = 0;

    /// Loads the flow data of `record` of database `db` and keeps it when its
    /// header gives a working range (0 < qmin < qmax, 0 < dptot min < dptot
    /// max); the record's title (attribute 1505) becomes the diagram's.
    /// Null when the record is dropped, or (reported) when the diagram holds
    /// DIAGRAM_MAX_DEVICES already.
    virtual PFlowData* AddFlowData(short db, char* record, int family);
    /// The same for flow data already in memory (a copy is kept).
    PFlowData* AddFlowData(const PFlowData& data, int family);

    /// The number of distinct families among the records.
    int GetNumberOfFamilies() const;
    /// The number of records the diagram holds.
    int GetNumberOfRecords() const { return static_cast<int>(flow_data.size()); }
    /// The unit of the flow axis labels: 0 l/s, 1 l/h, 2 m3/s, 3 m3/h, 4 cfm;
    /// other values are ignored (devices rated by velocity keep m/s).
    void Set_xunit(int unit);
    /// The unit of the flow axis labels (see Set_xunit).
    int Get_xunit() const { return x_unit; }
    /// The unit written after damper positions and throw-curve keys ("mm",
    /// a degree sign, ...; 8-bit text of the diagram fonts' character set).
    void SetPositionUnit(const char* unit) { position_unit = unit ? unit : ""; }
    /// A damper position or curve key with the position unit: "5 mm", "45\\xB0".
    std::string PositionText(const std::string& value) const;
    /// Lays the plot out around its texts when drawn (FitDrawArea) instead
    /// of keeping the canvas's plot area.
    void SetFitPlotToTexts(bool on) { fit_plot = on; }
    /// The title: that of the record kept last (attribute 1505; "" for flow
    /// data added from memory). Lives as long as the diagram.
    const char* GetTitle() const { return title; }

    /// Direction of the line from (x1, y1) to (x2, y2) in degrees, [0, 360).
    static float AngleOfLineFromX(float x1, float y1, float x2, float y2);

    /// @{
    /// Steps of the labelled (main) and minor (sub) flow grids put in place
    /// of "__DEFAULT"; static texts.
    static const char* GetDefaultAirFlowMainAxisExtensionsSteps();
    static const char* GetDefaultAirFlowSubAxisExtensionsSteps();
    /// @}

    /// Title and flow-axis caption; 0.
    virtual int Draw(PDiagram* canvas);
    /// Draws the diagram into `rect` of `hdc` (device units), with the plot
    /// area `area` in the canvas's logical units when given, `flag` as for
    /// PDiagram::Get: 0, or -1 without records or without a canvas.
    int Draw(velkora::gdi::HDC hdc, const velkora::gdi::RECT& rect,
             const velkora::gdi::RECT* area = nullptr, bool flag = false);

    /// Adds the flow grids, over the flow range of all records, to the canvas.
    virtual void AddGrids(PDiagram* canvas);
    /// The frame around the whole canvas.
    virtual void DrawDiagramFrame(PDiagram* canvas);
    /// The title, or the devices' short key texts joined by " / ".
    virtual std::string GetDefaultHeaderText() const;
    /// Draws the header text (the style's, or GetDefaultHeaderText for
    /// "__DEFAULT") centred at the top of the canvas.
    virtual void DrawHeaderText(PDiagram* canvas);
    /// Draws the flow-axis caption (FlowCaption) centred below the plot.
    virtual void DrawAirFlowAxisHeaderText(PDiagram* canvas);
    /// The flow axis caption: the style's text or the one of its marker.
    std::string FlowCaption() const;

protected:
    /// Sets up a logarithmic value axis on the left from `minVal` to
    /// `maxVal` (labelled lines and the minor lines between), with default
    /// steps and caption and the fonts of the flow axis.
    void InitValueAxes(MAINAXIS& main, SUBAXIS& minor, float minVal, float maxVal) const;
    /// Factor from the records' flow unit to the axis unit.
    virtual float kx_unit() const;
    /// The grid as drawn: "__DEFAULT" steps replaced by `defaultSteps`, the
    /// label factor multiplied by `factor` (the unit of the labels), with
    /// `roundInUnit` lines at round values of that unit.
    static PLogGrid PreparedGrid(const PLogGrid& grid, const char* defaultSteps, float factor,
                                 bool roundInUnit);
    /// Adds the prepared grid with its pen and (when given) its font.
    static void AddGridWithDefaults(PDiagram* canvas, const PLogGrid& grid,
                                    const char* defaultSteps, float factor, const PLogPen& pen,
                                    const PLogFont* font, bool roundInUnit = false);
    /// The labels of a prepared grid over [lo, hi].
    static std::vector<std::string> GridLabels(const PLogGrid& prepared, float lo, float hi);
    /// Runs `drawRecord` once per record with that record first in the
    /// list (the list rotated afterwards), restoring `family_style` before
    /// every record after the first when several families are shown.
    template <typename DrawRecord> void ForEachRecordFirst(DrawRecord&& drawRecord) {
        const bool restyle = !family_style.empty() && GetNumberOfFamilies() > 1;
        for (size_t i = 0; i < flow_data.size(); ++i) {
            if (i > 0 && restyle) Load(family_style.c_str());
            record_index = static_cast<int>(i);
            drawRecord(static_cast<int>(i));
            std::rotate(flow_data.begin(), flow_data.begin() + 1, flow_data.end());
        }
    }
    /// Called for every record kept, before it joins the list.
    virtual void OnAdded(PFlowData&) {}

    /// @{
    /// The labelled value axis of the concrete diagram (pressure, throw) and
    /// the labels it shows.
    virtual const MAINAXIS& ValueAxis() const = 0;
    virtual std::vector<std::string> ValueAxisLabels() const = 0;
    /// @}
    /// How far the labels at the curves' ends and the level tags reach right
    /// of the plot, logical units.
    virtual int RightLabelsWidth(PDiagram* canvas) = 0;
    /// @{
    /// The caption of the level tags ("LpA10, dB(A)"; empty when the diagram
    /// shows no levels), and where it is to stand.
    virtual std::string LevelCaption() const { return ""; }
    virtual const PLogFont& LevelCaptionFont() const { return main_axis.header_font; }
    virtual void PlaceLevelCaption(int /*x*/, int /*y*/, unsigned /*align*/) {}
    /// @}
    /// Sets the plot area so that every text fits on the canvas beside the
    /// others: the title and a row of end labels above the plot; the value
    /// caption and labels left of it; below it the flow labels (hung below
    /// the lowest value label), the flow caption with the level caption at
    /// its right (or in a row of its own) and the legend; the end labels and
    /// level tags right of it.
    void FitDrawArea(PDiagram* canvas);
    /// A record's curve pen: the style's pen, and with several records a
    /// colour of its own for each (the legend tells which).
    PLogPen RecordPen(const PLogPen& pen) const;
    /// With several records, each one's key text after a stretch of its pen,
    /// in rows below the flow caption.
    void DrawLegend(PDiagram* canvas, const PLogPen& pen);
    /// Where the text drawn at (x, y) with `align` lies; top is the larger y.
    static velkora::gdi::RECT TextBox(PDiagram* canvas, int font, int x, int y, unsigned align,
                                      const char* text);
    /// Whether the box covers a label placed before it in this drawing.
    bool CoversTakenLabel(const velkora::gdi::RECT& box) const;
    /// Draws a label at (x, y), or moved on by (dx, dy) as often as it takes
    /// to clear the labels placed before it, and takes its place.
    void DrawClearText(PDiagram* canvas, int font, int x, int y, unsigned align,
                       const std::string& text, int dx, int dy);
    /// Height of a text's cell in the font style on the canvas.
    static int CellHeight(PDiagram* canvas, const PLogFont& font);
    /// The flow range over all records.
    void FlowRange(float& qmin, float& qmax) const;

    /// The first record in the list's current order.
    PFlowData& first() const { return *flow_data.front(); }
    /// True when the first record is rated by velocity (m/s).
    bool firstIsVelocity() const;

    std::vector<std::unique_ptr<PFlowData>> flow_data; ///< the records shown, owned
    char title[DIAGRAM_TITLE_SIZE] = {};               ///< the diagram's title, terminated
    PLogFont header_font;                              ///< font of the header text
    PLogText header_text;      ///< header text ("__DEFAULT": GetDefaultHeaderText)
    MAINAXIS main_axis;        ///< the flow axis with its labelled grid
    SUBAXIS minor_axis;        ///< the minor flow grid
    std::string family_style;  ///< style text restored before each record of another family
    int16_t x_unit = 0;        ///< unit of the flow axis labels (Set_xunit)
    std::string position_unit; ///< unit after damper positions and curve keys
    bool fit_plot = false;     ///< lay the plot out around its texts (SetFitPlotToTexts)
    int record_index = 0;      ///< the record being drawn, in the list's order
    int legend_top = 0;        ///< of the legend rows (FitDrawArea)
    int caption_top = 0;       ///< of the flow caption (FitDrawArea)
    /// Labels placed so far in the drawing (end labels and level tags).
    std::vector<velkora::gdi::RECT> taken_label_boxes;

private:
    struct LegendEntry {
        int x, row;
        std::string text;
    };
    std::vector<LegendEntry> LegendLayout(PDiagram* canvas, int& rows) const;
    PFlowData* Keep(std::unique_ptr<PFlowData> data, int family, const char* recordTitle);
};

/// Shared by the diagrams.
namespace velkora::diagrams {
/// A font style of the given height in points, face Arial, default character set.
VELKORA_API PLogFont defaultFont(int points);
} // namespace velkora::diagrams

#endif // VELKORA_PDIAGRAM_COMMON_H
