#ifndef VELKORA_PDIAGRAM_DP_H
#define VELKORA_PDIAGRAM_DP_H
/// @file
/// PDiagramDP: the product diagram of air devices. Total (or static)
/// pressure drop over flow rate on logarithmic axes with each device's
/// pressure-drop curves (a k-line, a floating curve, or one line per damper
/// position), the points of equal A-weighted sound level on them (LpA, or
/// LwA in sound-power mode), and the operating point. Several devices of one
/// family are joined into a combined view: their equal-level points are
/// connected across the k-lines, which carry the duct sizes.
///
/// Drawing code is split by job: frame, axes and pressure curves here
/// (PDiagramDP.cpp), the sound curves and tags in DiagramSoundCurves.cpp,
/// the combined view in DiagramManyDevices.cpp.
#include "velkora/Export.h"
#include "velkora/PDiagramCommon.h"

/// One equal-level point of a device in the combined view.
struct DiagramLevelPoint {
    float q;     ///< flow
    float dp;    ///< pressure drop, Pa
    float level; ///< the level, dB(A)
};

/// What the combined view keeps of one device.
struct DiagramDevicePoints {
    static constexpr int kLevels = 20; ///< level slots per device
    float k;                           ///< the device's k-value (dp / q^2)
    DiagramLevelPoint points[kLevels]; ///< a slot is empty while q is 0
    int16_t size1;                     ///< connection duct, mm
    int16_t size2;                     ///< below 1 for a round duct
};

/// A sound point on its way to a sound curve: its group (a damper position,
/// a set flow), its k-value (or flow), the pressure (or flow) along which
/// the level is searched, and its corrected levels per band.
struct lwpointtype {
    int group;            ///< group: damper position or set flow
    float k;              ///< k-value, or flow
    float x;              ///< pressure, or flow, along which the level is searched
    float lw[FLOW_BANDS]; ///< corrected levels per band, dB
};

/// The pressure-drop and sound diagram (see the file's description).
class VELKORA_API PDiagramDP : public PDiagramCommon {
public:
    /// An empty diagram with the default style.
    PDiagramDP();

    int Load(const char* text) override;
    int Save(std::string* out) const override;

    /// 1 selects the static pressure drop, anything else the total.
    void SetDptype(int type) { dp_type = type == 1 ? 1 : 0; }
    /// The unit of the pressure axis: 0 Pa, 1 kPa, 2 inches of water; other
    /// values are ignored.
    void Set_yunit(int unit);
    /// The caption of the level tags (cut to 49 bytes). Draw replaces it
    /// with the style's level header, so it holds only until the next Draw.
    void SetLpALabel(const char* text);
    /// A text put before the label of a record's first damper position (cut
    /// to 49 bytes; blanks only: none).
    void SetDamperposLabel(const char* text);
    /// The operating point marked on the diagram (q in the records' unit,
    /// dp in Pa); a point outside the plot is marked by a vertical line at q.
    void SetOperationPoint(float q, float dp) { operation_point = {dp, q}; }
    /// Kept with the diagram; drawing does not use it.
    void SetQvlimits(float qmin, float qmax) { qv_limits = {qmin, qmax}; }
    /// The step between the levels of the sound curves, dB. Draw replaces it
    /// with the first step of the style's sound steps.
    void SetLpLwStep(int16_t step) { lp_step = step; }
    /// Where the level label stands: along the k-curve, and/or at (x, y);
    /// x and y are kept only when positive.
    void SetLpATagPos(bool alongCurve, int x, int y, unsigned align);
    /// Sound power (LwA) instead of room sound pressure (LpA). Drawing in
    /// this mode sets the room attenuation of every record to 0.
    void SetLwAMode(bool on) { lwa_mode = on; }

    /// @{
    /// Steps of the labelled and minor pressure grids and of the sound
    /// curves put in place of "__DEFAULT"; static texts.
    static const char* GetDefaultDpMainAxisExtensionsSteps();
    static const char* GetDefaultDpSubAxisExtensionsSteps();
    static const char* GetDefaultSoundCurvesSteps();
    /// @}

    using PDiagramCommon::Draw;
    /// Draws the whole diagram on the canvas: title, grids, captions, each
    /// record's pressure and sound curves, the combined view of one family's
    /// devices, the operating point and the legend; 0.
    int Draw(PDiagram* canvas) override;
    /// Adds the flow grids and the pressure grids.
    void AddGrids(PDiagram* canvas) override;
    /// Draws the caption of the pressure axis, turned, left of the plot.
    void DrawDPAxisHeaderText(PDiagram* canvas);
    /// Draws the pressure-drop curves of the first record.
    void DrawDPCurves(PDiagram* canvas);
    /// Draws the equal-level curves and tags of the first record.
    void DrawSoundCurves(PDiagram* canvas);
    /// Joins the equal-level points of the devices drawn (combined view).
    void DrawLwPointsForManyDevices(PDiagram* canvas);
    /// Marks the operating point (SetOperationPoint).
    void DrawOperatingPoint(PDiagram* canvas);

    /// Pressure as displayed: the static pressure drop of supply and
    /// exhaust devices when static display is chosen.
    void CheckPstConversion(float q, float& dp) const;
    /// The pressure (or flow, for working lists that hold flows) at which
    /// the A-weighted level of group `group` reaches `level`; 0 when it
    /// cannot be found.
    float DrawSoundCurves_FindLpPointDp(int n, const lwpointtype* points, float level,
                                        int group) const;

    /// The flow axis label of the unit ("qv [l/s]", ...); a static text.
    const char* XLabel() const;
    /// The pressure axis label ("dpt [Pa]", "dpst [kPa]", ...).
    std::string YLabel() const;
    /// Factor from Pa to the pressure axis unit.
    float ky_unit() const;
    /// The caption of the level tags; lives as long as the diagram.
    const char* GetLpaLabel() const { return lpa_label; }
    /// The pressure of the operating point, Pa.
    float GetOperationPointDp() const { return operation_point.dp; }
    /// What the last drawing kept of a device for the combined view (an
    /// empty entry for a device number out of range).
    const DiagramDevicePoints& GetDevicePoints(int device) const {
        static const DiagramDevicePoints none = {};
        return device >= 0 && device < DIAGRAM_MAX_DEVICES ? device_points[device] : none;
    }

protected:
    const MAINAXIS& ValueAxis() const override { return dp_main_axis; }
    std::vector<std::string> ValueAxisLabels() const override;
    int RightLabelsWidth(PDiagram* canvas) override;
    std::string LevelCaption() const override;
    const PLogFont& LevelCaptionFont() const override { return sound_header_font; }
    void PlaceLevelCaption(int x, int y, unsigned align) override;

private:
    // Records of the older header are in kPa: the axis follows.
    void OnAdded(PFlowData& data) override;
    /// The label of damper position `index` of a record, empty for none.
    std::string DamperLabel(const PFlowData& data, int index) const;
    /// The text of a level label; the first carries the caption, unless the
    /// caption stands at the tag position, where it is drawn now.
    std::string LevelText(PDiagram* canvas, bool& first, float level);
    /// @{
    /// The caption at the tag position, once in a drawing however many
    /// records show levels.
    void DrawLevelCaptionOnce(PDiagram* canvas);
    void DrawConstantK(PDiagram* canvas);
    void DrawFloating(PDiagram* canvas);
    void DrawDamperLines(PDiagram* canvas);
    /// @}

    bool SoundWorkingList(std::vector<lwpointtype>& list, bool flowAsX, bool flowAsK) const;
    int GroupPoints(std::vector<lwpointtype>& list, bool byFlow) const;
    std::vector<float> LevelsFromRange() const;
    std::vector<float> LevelsFromData(const std::vector<lwpointtype>& list, bool fixedStep) const;
    void DrawSoundCurves_LpCurvesConstant(PDiagram* canvas);
    void DrawSoundCurves_LpCurvesFloating(PDiagram* canvas);
    void DrawSoundCurves_LpCurvesDamper(PDiagram* canvas);
    void DrawSoundCurves_LpCurvesConstQv(PDiagram* canvas);
    /// Tags the level at (q, dp). Given `curve` ((q, dp) pairs ending at the
    /// tag's point), a tag that would cover a damper position label, a tag
    /// placed before, or the flow axis labels below the plot slides back
    /// along the curve to the first place where it covers none of them.
    void DrawLpATag(PDiagram* canvas, bool& firstTag, float k, float q, float dp, float level,
                    int xOffset, int labelDistance, bool align,
                    const std::vector<float>* curve = nullptr);
    /// @{
    /// A tag's box lies in the plot, clear of the flow labels and of the
    /// labels taken before it.
    bool TagIsFree(PDiagram* canvas, const velkora::gdi::RECT& box) const;
    void DrawLpALabelAlongCurve(PDiagram* canvas, float k, float q, float dp, int distance);
    void DrawSizeLabel(PDiagram* canvas, const DiagramDevicePoints& device);
    bool InsidePlot(PDiagram* canvas, float q, float dp) const;
    /// The last point of a line of (q, dp) pairs inside the plot, or where
    /// the line last leaves it across its upper or lower edge, in canvas
    /// coordinates; false when no point of the line lies inside.
    bool LastPointInPlot(PDiagram* canvas, const std::vector<float>& points, int& x, int& y) const;
    /// @}
    /// A font turned to the direction from (x1, y1) to (x2, y2) on the canvas.
    int TurnedFont(PDiagram* canvas, const PLogFont& font, int x1, int y1, int x2, int y2);

    MAINAXIS dp_main_axis;
    SUBAXIS dp_minor_axis;
    PLogPen dp_curves_pen;
    PLogFont damper_position_font;
    PLogText lp_header;
    PLogText lw_header;
    PLogText sound_steps;
    PLogPen sound_curves_pen;
    PLogBrush sound_circles_brush;
    PLogFont sound_values_font;
    PLogFont sound_header_font;
    bool lwa_mode = false;
    int dp_type = 0;
    int16_t y_unit = 0;
    char damper_label[50] = " ";
    char lpa_label[50] = "LpA10, dB(A)";
    struct {
        float qmin, qmax;
    } qv_limits = {0, 0};
    struct {
        float dp, q;
    } operation_point = {0, 0};
    int16_t lp_step = 5;
    bool tag_along_curve = false;
    int tag_x = 0;
    int tag_y = 0;
    unsigned tag_align = 6;
    DiagramDevicePoints device_points[DIAGRAM_MAX_DEVICES] = {};
    int device_index = 0;
    bool level_caption_drawn = false;
};

#endif // VELKORA_PDIAGRAM_DP_H
