// A request for the diagram of catalogue devices, from the binding's
// arguments; shared by pictures and documents.
#pragma once

#include "velkora/DeviceDiagrams.h"

#include <string>
#include <vector>

namespace velkora::python {

// Raises ValueError for a kind other than "pressure-sound" and "throw".
diagrams::DeviceDiagramRequest diagramRequest(const std::vector<std::string>& codes,
                                              const std::string& kind, float flow, float dp);

} // namespace velkora::python
