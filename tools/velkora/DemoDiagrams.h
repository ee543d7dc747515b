#pragma once
// The demo's diagrams as PNG pictures (--png): each selected device's
// pressure-drop and sound diagram, and its throw diagram where it has throw
// data, drawn at its operating point.
#include "DemoSelection.h"

#include <string>
#include <vector>

namespace velkora::cli {

// Draws into `folder` (created) and returns the names of the files written,
// each made from its device's number and product code; fails the program
// with one line on error.
std::vector<std::string> drawDiagramPictures(int hTech,
                                             const std::vector<DeviceSelection>& selections,
                                             const std::string& folder);

} // namespace velkora::cli
