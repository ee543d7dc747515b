#include "velkora/PLogGrid.h"

#include "PDiagrams/LogFields.h"

using namespace velkora::diagrams;

PLogGrid::PLogGrid(PDIAGRAM_GRID_AXIS axis_, PDIAGRAM_GRID_POSITION position_,
                   PDIAGRAM_GRID_SCALE scale_, float labelFactor, float minVal, float maxVal,
                   const char* steps_, int32_t tickLength, int32_t labelOffset,
                   const char* stepsOverride, uint32_t textAlign, uint32_t labelShift,
                   int32_t reservedFlag)
    : axis(axis_), position(position_), scale(scale_), label_factor(labelFactor), min_val(minVal),
      max_val(maxVal), steps(steps_ ? steps_ : ""), tick_length(tickLength),
      label_offset(labelOffset), steps_override(stepsOverride ? stepsOverride : ""),
      text_align(textAlign), label_shift(labelShift), reserved_flag(reservedFlag) {}

void PLogGrid::Reset() {
    axis = GRID_AXIS_X;
    position = GRID_POSITION_BOTTOM;
    scale = GRID_SCALE_LINEAR;
    label_factor = 1.0f;
    min_val = 0.0f;
    max_val = 1000.0f;
    steps.clear();
    tick_length = 100;
    label_offset = 100;
    steps_override.clear();
    text_align = 6;
    label_shift = 100;
    reserved_flag = 0;
    label_steps = false;
}

std::string PLogGrid::ToString() const {
    return joinFields({fieldText(axis), fieldText(position), fieldText(scale), formatFloat(min_val),
                       formatFloat(max_val), steps, fieldText(tick_length), fieldText(label_offset),
                       steps_override, fieldText32(text_align), fieldText32(label_shift),
                       fieldText(reserved_flag), formatFloat(label_factor)});
}

int PLogGrid::FromString(const char* text) {
    Reset();
    if (!text) return refuseNullText("PLogGrid");
    return readFields(
        "PLogGrid", text,
        {[&](const std::string& f) { axis = static_cast<PDIAGRAM_GRID_AXIS>(fieldInt(f)); },
         [&](const std::string& f) { position = static_cast<PDIAGRAM_GRID_POSITION>(fieldInt(f)); },
         [&](const std::string& f) { scale = static_cast<PDIAGRAM_GRID_SCALE>(fieldInt(f)); },
         [&](const std::string& f) { min_val = fieldFloat(f); },
         [&](const std::string& f) { max_val = fieldFloat(f); },
         [&](const std::string& f) { steps = f; },
         [&](const std::string& f) { tick_length = fieldInt(f); },
         [&](const std::string& f) { label_offset = fieldInt(f); },
         [&](const std::string& f) { steps_override = f; },
         [&](const std::string& f) { text_align = fieldInt(f); },
         [&](const std::string& f) { label_shift = fieldInt(f); },
         [&](const std::string& f) { reserved_flag = fieldInt(f); },
         [&](const std::string& f) { label_factor = fieldFloat(f); }});
}
