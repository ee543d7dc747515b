#pragma once
// The selection step of the demo: each device of the project looked up in
// the catalogue, its flow data loaded and its operating point computed.
#include "DemoChoice.h"
#include "DemoProject.h"

#include "velkora/FlowOperatingPoint.h"
#include "velkora/PFlowData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velkora::cli {

// Attributes of catalogue records: texts in code page 1252.
constexpr int kCatalogueDescription = 501;
constexpr int kCatalogueFreeArea = 301; // m2, the outlet of a device rated by velocity

struct DeviceSelection {
    size_t roomIndex = 0; // in the project's room order
    std::string room;
    // The source's tag, else one made from the kind, the room's number and
    // the device's place among the room's devices of its kind ("SD-1.01-2").
    std::string tag;
    DemoDevice device;
    std::string description;
    std::string positionUnit;
    PFlowData data;
    FlowOperatingPoint point;
    std::shared_ptr<const DeviceChoice> choice; // for a device chosen by its duty
    // The flow in the unit the device is rated in: l/s, or the outlet
    // velocity in m/s (data.velocity_based).
    double ratedFlow = 0;
    // The volume flow in l/s: the rated flow, or the velocity through the
    // catalogue's free area; none when the catalogue gives no area.
    std::optional<double> volumeFlow;

    // The volume flow of all the devices alike at the part, when known.
    std::optional<double> totalVolumeFlow() const;
    // The air velocity in the connection (neck), m/s, when its size and the
    // volume flow are known.
    std::optional<double> neckVelocity() const;
    // Whether the device's data give its pressure drop: a k-value, damper or
    // floating curve, or the pressure range of a controller.
    bool hasPressureData() const;
    // The unit of the rated flow: "l/s" or "m/s".
    const char* flowUnit() const { return data.velocity_based ? "m/s" : "l/s"; }
    // A pressure was asked of the device that it does not take up at its
    // flow: a damper or controller cannot throttle that far or open that
    // wide, or the device follows its own curve.
    bool pressureMissed() const;
};

// What is wrong with a selection, one line each, for standard error: a flow
// outside the device's data, a pressure it does not take up.
std::vector<std::string> selectionWarnings(const DeviceSelection& selection);

// Selects every device of `project` from the open catalogue `hTech`, those
// given by their duty first chosen by it; false with a message naming the
// room and device when a product is missing, has no flow data or no product
// meets the duty. A flow outside a device's data is computed from them
// (point.outside_data).
bool selectDevices(int hTech, const DemoProject& project, std::vector<DeviceSelection>& result,
                   std::string& error);

// Stores the computed results on the project's parts, and the product
// chosen for a device given by its duty; a negative project code on
// failure (reported).
int storeSelectionResults(int hPrj, const std::vector<DeviceSelection>& selections);

} // namespace velkora::cli
