#pragma once
// The bill of materials of the demo's project: each product once, with the
// number of devices of it across all rooms.
#include "DemoSelection.h"

#include <string>
#include <vector>

namespace velkora::cli {

struct BillLine {
    std::string code;
    std::string description; // the catalogue's, code page 1252
    int quantity = 0;
};

// The products of the selections in the order of their codes, quantities
// summed over the rooms.
std::vector<BillLine> billOfMaterials(const std::vector<DeviceSelection>& selections);

} // namespace velkora::cli
