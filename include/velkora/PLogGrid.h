#ifndef VELKORA_PLOG_GRID_H
#define VELKORA_PLOG_GRID_H
/// @file
/// An axis grid of a diagram: which axis and edge it labels, its scale, its
/// value range, the steps of its lines and the look of ticks and labels (how
/// they are drawn is the canvas's business, PDiagram.h).
///
/// Text form: axis!position!scale!min!max!steps!tick length!label offset!
/// steps override!text align!label shift!reserved flag!label factor.
#include "velkora/Export.h"
#include "velkora/PLogObject.h"

/// The axis a grid divides.
enum PDIAGRAM_GRID_AXIS : int32_t { GRID_AXIS_X = 0, GRID_AXIS_Y = 1 };

/// 0 and 1 are the two edges of an X grid (1 the lower edge of the plot),
/// 2 and 3 those of a Y grid (2 the left edge).
enum PDIAGRAM_GRID_POSITION : int32_t {
    GRID_POSITION_TOP = 0,
    GRID_POSITION_BOTTOM = 1,
    GRID_POSITION_LEFT = 2,
    GRID_POSITION_RIGHT = 3,
};

/// Linear or logarithmic spacing of a grid.
enum PDIAGRAM_GRID_SCALE : int32_t { GRID_SCALE_LINEAR = 0, GRID_SCALE_LOG = 1 };

/// A grid of a diagram axis: where its lines and labels go and how they
/// look; its text form holds the fields below in order, separated by "!".
class VELKORA_API PLogGrid : public PLogObject {
public:
    /// The grid of Reset.
    PLogGrid() { Reset(); }
    /// @{
    /// A grid of the given fields, or read from its text form. Null texts
    /// leave the text fields empty.
    PLogGrid(PDIAGRAM_GRID_AXIS axis, PDIAGRAM_GRID_POSITION position, PDIAGRAM_GRID_SCALE scale,
             float labelFactor, float minVal, float maxVal, const char* steps, int32_t tickLength,
             int32_t labelOffset, const char* stepsOverride, uint32_t textAlign,
             uint32_t labelShift, int32_t reservedFlag);
    explicit PLogGrid(const char* text) { FromString(text); }
    /// @}
    /// An X grid at the bottom edge, linear, from 0 to 1000, label factor 1,
    /// ticks of 100, empty texts.
    void Reset();
    std::string ToString() const override;
    int FromString(const char* text) override;

    PDIAGRAM_GRID_AXIS axis;         ///< the axis it divides
    PDIAGRAM_GRID_POSITION position; ///< the edge its labels stand at
    PDIAGRAM_GRID_SCALE scale;       ///< linear or logarithmic
    float label_factor;              ///< labels show value times this factor
    float min_val;                   ///< lowest value of the axis
    float max_val;                   ///< highest value of the axis
    std::string steps;    ///< the values of the lines, ";"-separated ("__DEFAULT": the diagram's)
    int32_t tick_length;  ///< length of the ticks, logical units
    int32_t label_offset; ///< distance of the labels from the edge
    std::string steps_override; ///< steps used instead of `steps` when not empty
    uint32_t text_align;        ///< TA_* alignment of the labels
    uint32_t label_shift;       ///< shift of the labels along the axis
    int32_t reserved_flag;      ///< carried through the text form only
    /// Not part of the text form: the steps are label values (value ·
    /// label_factor), so that an axis labelled in another unit is lined at
    /// round values of that unit.
    bool label_steps = false;
};

#endif // VELKORA_PLOG_GRID_H
