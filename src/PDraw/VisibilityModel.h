#pragma once
// What a drawing state keeps for its visibility check: the boxes and, made
// on first use for one eye, their shadow (a cache the checks share, so a
// check changes nothing else).
#include "ServiceLib/HiddenLine.h"

class PDraw;

namespace velkora::draw {

struct VisibilityModel {
    Cgm_model model;
    mutable Cgm_shadow shadow;
    mutable bool shadowMade = false;
    mutable Cgm_eyeinfo shadowEye{};
};

VisibilityModel& visibilityModel(PDraw& draw);
const VisibilityModel& visibilityModel(const PDraw& draw);

} // namespace velkora::draw
