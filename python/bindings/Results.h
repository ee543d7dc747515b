// The result objects of velkora.results made from the library's results,
// shared by the flow data and the selection.
#pragma once

#include "velkora/FlowOperatingPoint.h"

#include <pybind11/pybind11.h>

namespace velkora::python {

// A class of velkora.results, held for the interpreter's lifetime (a
// reference dropped after the interpreter ends would crash it).
pybind11::handle resultClass(const char* name);

// A velkora.results.OperatingPoint of `point`.
pybind11::object operatingPointObject(const FlowOperatingPoint& point);

// The eight octave bands as a tuple of floats.
pybind11::tuple bands(const float (&values)[FLOW_BANDS]);

} // namespace velkora::python
