#pragma once
// The round edges of a hidden-line picture as curves: the visible pieces of
// every circle, circular arc and duct end that the eye sees round, gathered
// into arcs, for an output that keeps circles as circles (a DXF drawing).
#include "ServiceLib/HiddenLine.h"

#include <functional>
#include <vector>

namespace velkora::draw {

// An arc in eye coordinates (x right, y up as seen): from `from` to `to`
// radians counter-clockwise, a whole circle when `whole`.
struct PictureArc {
    int16_t pen = 0;
    double centre[2] = {};
    double radius = 0;
    double from = 0;
    double to = 0;
    bool whole = false;
};

// Which circles the output takes: centre and radius in eye coordinates.
using RoundEdgeFilter = std::function<bool(const double centre[2], double radius)>;

// Takes the pieces of round edges of `model` (the nodes the picture's edges
// came from) out of `picture` and returns them as arcs, one per run of
// pieces of one pen, or the whole circle when nothing of it is hidden.
// Circles that `accept` refuses stay in the picture as they are.
std::vector<PictureArc> takeRoundEdges(const Cgm_model& model, const Cgm_eyeinfo& eye,
                                       Cgm_edgepic& picture, const RoundEdgeFilter& accept);

} // namespace velkora::draw
