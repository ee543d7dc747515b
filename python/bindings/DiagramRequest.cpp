/*
 * Builds the device-diagram request that the picture and document bindings pass to the diagram
 * drawer, mapping a kind name onto its enum.
 */
#include "DiagramRequest.h"

#include <pybind11/pybind11.h>

namespace velkora::python {

diagrams::DeviceDiagramRequest diagramRequest(const std::vector<std::string>& codes,
                                              const std::string& kind, float flow, float dp) {
    diagrams::DeviceDiagramRequest request;
    // Only the exact names "pressure-sound" and "throw" are accepted; any other name, including
    // one differing only in case, raises ValueError before any field is set.
    if (kind == "pressure-sound")
        request.kind = diagrams::DeviceDiagramKind::PressureDropSound;
    else if (kind == "throw")
        request.kind = diagrams::DeviceDiagramKind::Throw;
    else
        throw pybind11::value_error("diagram kind '" + kind +
                                    "' is neither 'pressure-sound' nor 'throw'");
    request.codes = codes;
    request.flow = flow;
    request.dp = dp;
    return request;
}

} // namespace velkora::python
