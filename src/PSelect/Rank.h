#pragma once
// The order of a selection's candidates. Internal to PSelect.
#include "velkora/Selection.h"

#include <vector>

namespace velkora::select {

// Sorts the candidates: those that fit, ranked by `order` and then the
// default keys; then those that miss with figures, in the same order; then
// those without, by code. Returns how many fit.
size_t rankCandidates(std::vector<SelectionCandidate>& candidates, SelectionOrder order);

} // namespace velkora::select
