#pragma once
// The pieces of an edge picture joined into polylines and handed over one
// at a time, so that a caller that paints them needs no model of them.
#include "ServiceLib/HiddenLine.h"

#include <cstdint>
#include <functional>
#include <span>

namespace velkora::hidden {

// A polyline: the pen and thickness of its pieces and the points kept.
using PolylineVisitor =
    std::function<void(int16_t pen, bool thick, std::span<const Cgm_point> points)>;

// Every piece once: each polyline starts at the first piece not yet drawn
// and goes on through pieces of its pen and line type that start or end
// within `tolerance` point tolerances (at least one) of where it stands.
// Points that lie within that distance of the line drawn past them are
// left out. The polylines are visited in that order.
void joinPieces(const std::vector<Cgm_edge>& edges, double tolerance, const PolylineVisitor& visit);

} // namespace velkora::hidden
