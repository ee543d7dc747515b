#pragma once
// The diagram step of the demo: each selected device's pressure-drop and
// sound diagram, and its throw diagram where it has throw data, drawn at its
// operating point as PNG pictures for the report.
#include "DemoSelection.h"

#include <string>
#include <vector>

namespace velkora::cli {

struct DiagramFiles {
    std::vector<std::string> files;               // every picture written
    std::vector<std::vector<std::string>> perRow; // the pictures of each selection
};

// Draws into `folder` (created); fails the program with one line on error.
DiagramFiles drawDeviceDiagrams(int hTech, const std::vector<DeviceSelection>& selections,
                                const std::string& folder);

} // namespace velkora::cli
