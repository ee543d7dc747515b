#pragma once
// What a drawing state keeps for its Active 2D output: the hidden-line model
// the primitives are appended to, in WCS, and the pen of hidden edges.
#include "ServiceLib/HiddenLine.h"

class PDraw;

namespace velkora::draw {

struct Active2DModel {
    Cgm_model model;
    int hiddenPen = 0; // 0: hidden edges removed
};

Active2DModel& active2DModel(PDraw& draw);
const Active2DModel& active2DModel(const PDraw& draw);

} // namespace velkora::draw
