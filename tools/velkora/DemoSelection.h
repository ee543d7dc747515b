#pragma once
// The selection step of the demo: each device of the project looked up in
// the catalogue, its flow data loaded and its operating point computed.
#include "DemoChoice.h"
#include "DemoProject.h"

#include "velkora/FlowOperatingPoint.h"
#include "velkora/PFlowData.h"

#include <memory>
#include <string>
#include <vector>

namespace velkora::cli {

// Text attributes of catalogue records (code page 1252).
constexpr int kCatalogueDescription = 501;

struct DeviceSelection {
    size_t roomIndex = 0; // in the project's room order
    std::string room;
    DemoDevice device;
    std::string description;
    std::string positionUnit;
    PFlowData data;
    FlowOperatingPoint point;
    std::shared_ptr<const DeviceChoice> choice; // for a device chosen by its duty
};

// Selects every device of `project` from the open catalogue `hTech`, those
// given by their duty first chosen by it; false with a message naming the
// room and device when a product is missing, has no flow data, the flow
// lies outside its operating range or no product meets the duty.
bool selectDevices(int hTech, const DemoProject& project, std::vector<DeviceSelection>& result,
                   std::string& error);

// Stores the computed results on the project's parts, and the product
// chosen for a device given by its duty; a negative project code on
// failure (reported).
int storeSelectionResults(int hPrj, const std::vector<DeviceSelection>& selections);

} // namespace velkora::cli
