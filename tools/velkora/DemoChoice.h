#pragma once
// The demo's devices chosen by their duty: the product that meets it best
// in the catalogue, with the runners-up and the limits it was chosen
// against, for the report.
#include "DemoProject.h"
#include "DutyOptions.h"

#include <string>

namespace velkora::cli {

struct DeviceChoice {
    DutyRequest request;
    SelectionResult result; // the chosen product leads its candidates
    const SelectionCandidate& chosen() const { return result.candidates.front(); }
};

// Chooses the product of the open catalogue `hTech` for the automatic
// `device`: its kind follows from supply or exhaust unless its duty names
// one. False with a message when no product meets the duty (naming the
// closest and what it misses) or the selection fails.
bool chooseProduct(int hTech, const DemoDevice& device, DeviceChoice& choice, std::string& error);

} // namespace velkora::cli
