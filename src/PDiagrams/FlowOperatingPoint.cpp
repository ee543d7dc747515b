#include "velkora/FlowOperatingPoint.h"

#include <algorithm>

FlowOperatingPoint FlowOperatingPointAt(const PFlowData& data, float q, float dp,
                                        const char* throwKey) {
    FlowOperatingPoint p;
    p.flow = q;
    float qmin = 0, qmax = 0;
    p.outside_data = data.QminQmax(qmin, qmax) != 0 || !(q >= qmin && q <= qmax);
    data.MinMaxDptot(q, p.dp_min, p.dp_max);
    const int16_t type = data.curve_type;
    const bool adjustable = type == FLOW_DAMPER || type == FLOW_DAMPER_VELOCITY ||
                            type == FLOW_CONST_FLOW || type == FLOW_CONST_RANGE;
    // An adjustable device takes up the pressure available, within its range.
    p.dp = adjustable ? std::max(p.dp_min, std::min(dp, p.dp_max)) : p.dp_min;
    if (type == FLOW_DAMPER || type == FLOW_DAMPER_VELOCITY) {
        p.has_position = true;
        p.position_result = data.DamperPos(q, std::max(dp, p.dp_min), p.position);
    }
    const ewaductsizetype duct{static_cast<int16_t>(data.header.size2 < 1 ? 0 : 1),
                               data.header.size1, data.header.size2};
    p.lw_result = data.Lw(q, p.dp, p.lw, &duct);
    data.DLw(q, p.dp, p.dlw);
    if (p.lw_result == 0) {
        p.lpa = data.LpA(p.lw);
        p.lwa = p.lpa + data.GetRoomDamp();
    }
    p.throw_length = data.L2Isothermal(q, throwKey);
    return p;
}
