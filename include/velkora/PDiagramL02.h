#ifndef VELKORA_PDIAGRAM_L02_H
#define VELKORA_PDIAGRAM_L02_H
/// @file
/// PDiagramL02: the throw diagram of air devices. The isothermal throw
/// L0.2 (the distance at which the jet has slowed to 0.2 m/s) over flow
/// rate on logarithmic axes: one straight line per throw curve (a power law
/// through the device's throw points), labelled with the curve's key, and
/// the operating point with the throw read there.
#include "velkora/Export.h"
#include "velkora/PDiagramCommon.h"

/// The throw diagram (see the file's description).
class VELKORA_API PDiagramL02 : public PDiagramCommon {
public:
    /// An empty diagram with the default style.
    PDiagramL02();

    int Load(const char* text) override;
    int Save(std::string* out) const override;

    /// Kept with the diagram; drawing does not use it.
    void SetDamperPosLabel(const char* text) { damper_label = text ? text : ""; }
    /// Only 0 (metres) is accepted.
    void Set_yunit(int unit) {
        if (unit == 0) y_unit = 0;
    }
    /// @{
    /// The operating flow (records' unit); the throw there is read on the
    /// first curve while drawing (GetOperationPointThrow).
    void SetOperationPoint(float q, float length) { operation_point = {q, length}; }
    float GetOperationPointThrow() const { return operation_point.L; }
    /// @}

    /// @{
    /// Steps of the labelled and minor throw grids put in place of
    /// "__DEFAULT"; static texts.
    static const char* GetDefaultL02MainAxisExtensionsSteps();
    static const char* GetDefaultL02SubAxisExtensionsSteps();
    /// @}

    /// The throw axis range over all records (the flow grids must be on the
    /// canvas): 0, or -1 when a record has no throw data.
    int GetL02Limits(PDiagram* canvas, float& lo, float& hi) const;
    /// The same over the flow axis from xMin to xMax.
    int GetL02Limits(float xMin, float xMax, float& lo, float& hi) const;

    using PDiagramCommon::Draw;
    /// Draws the whole diagram: title, grids, captions, each record's throw
    /// lines, the operating point and the legend; 0.
    int Draw(PDiagram* canvas) override;
    /// Adds the flow grids and the throw grids.
    void AddGrids(PDiagram* canvas) override;
    /// Draws the caption of the throw axis, turned, left of the plot.
    void DrawL02AxisHeaderText(PDiagram* canvas);
    /// Draws the throw lines of the first record.
    void DrawL02Curves(PDiagram* canvas);
    /// One throw line through `n` points (1 or 2) with its label; false when
    /// the points give no usable power law (no line drawn).
    bool DrawL02Curves_CurveConstant(PDiagram* canvas, const qvl02pointstype* points, int n,
                                     const std::string& label);
    /// Marks the operating flow and the throw read there.
    void DrawOperatingPoint(PDiagram* canvas);

    /// The flow axis label of the unit ("qv [l/s]", ...); a static text.
    const char* Xlabel() const;
    /// The throw axis label; a static text.
    const char* Ylabel() const { return "L02 [m]"; }

protected:
    const MAINAXIS& ValueAxis() const override { return l02_main_axis; }
    std::vector<std::string> ValueAxisLabels() const override;
    int RightLabelsWidth(PDiagram* canvas) override;

private:
    // The labels of the first record's curves, in drawing order (empty
    // texts for curves without one).
    std::vector<std::string> CurveLabels() const;

    MAINAXIS l02_main_axis;
    SUBAXIS l02_minor_axis;
    PLogPen l02_curve_pen;
    PLogFont l02_curve_font;
    std::string damper_label;
    struct {
        float q, L;
    } operation_point = {0, 0};
    int16_t y_unit = 0;
    float throw_max = 0;     ///< the throw axis maximum while drawing
    bool throw_read = false; ///< the operating throw is read while drawing
};

#endif // VELKORA_PDIAGRAM_L02_H
