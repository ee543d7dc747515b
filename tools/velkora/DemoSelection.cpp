/*
 * Turns each device of the project into a DeviceSelection, then reports on the selections and
 * stores their results. selectDevices walks the rooms in order, gives each device a tag and calls
 * selectDevice. selectDevice chooses a product for a device given by its duty, loads the flow data
 * and works out the rated and volume flow. It sets the room damping from the room's absorption and
 * only then computes the operating point. The DeviceSelection members derive totals and velocities
 * from that state; selectionWarnings phrases its problems, and storeSelectionResults writes the
 * results back to the project's parts.
 */
#include "DemoSelection.h"

#include "DeviceFlowData.h"
#include "NumberFormat.h"

#include "velkora/DeviceDiagrams.h"
#include "velkora/NoiseRating.h"
#include "velkora/PTech.h"
#include "velkora/ProjectAttributes.h"

#include <cmath>

namespace velkora::cli {
namespace {

// The stored device's class and code are replaced by those of the chosen product, so every later
// lookup uses the chosen product rather than the one given.
bool selectDevice(int hTech, const DemoRoom& room, const DemoDevice& device,
                  DeviceSelection& selection, std::string& error) {
    selection.room = room.name;
    selection.device = device;
    if (device.automatic()) {
        auto choice = std::make_shared<DeviceChoice>();
        if (!chooseProduct(hTech, device, *choice, error)) return false;
        selection.device.cls = choice->chosen().classId;
        selection.device.code = choice->chosen().code;
        selection.choice = std::move(choice);
    }
    if (!loadDeviceFlowData(hTech, selection.device.cls, selection.device.code, selection.data,
                            error))
        return false;
    // A chosen product may be rated by velocity: its data take the duty in their unit.
    const DemoDevice& chosen = selection.device;
    // For a chosen product this is the record's flow, which may be a velocity; otherwise it is the
    // flow the device was given.
    const double q = selection.choice ? selection.choice->chosen().recordFlow : chosen.flow;
    if (const char* text = Tech_GetStringAtt(hTech, chosen.cls.c_str(), chosen.code.c_str(),
                                             kCatalogueDescription, nullptr))
        selection.description = text;
    if (const char* text = Tech_GetStringAtt(hTech, chosen.cls.c_str(), chosen.code.c_str(),
                                             diagrams::DEVICE_POSITION_UNIT_ATTRIBUTE, nullptr))
        selection.positionUnit = text;
    selection.ratedFlow = q;
    // A velocity-based device with no choice gets its volume flow from the free area: 2 m/s
    // through 0.05 m2 is 0.1 m3/s, i.e. 100 l/s. Without an area, volumeFlow stays empty.
    if (!selection.data.velocity_based) {
        selection.volumeFlow = q;
    } else if (selection.choice) {
        selection.volumeFlow = chosen.flow; // the duty is a volume flow
    } else if (const double area = Tech_GetFloatAtt(hTech, chosen.cls.c_str(), chosen.code.c_str(),
                                                    kCatalogueFreeArea, 0);
               area > 0) {
        selection.volumeFlow = q * area * 1000;
    }
    // The room's own absorption sets the attenuation of its levels.
    if (const double area = room.acoustics.absorptionArea(); area > 0)
        selection.data.SetRoomDamp(static_cast<float>(RoomAttenuation(area)));
    selection.point = FlowOperatingPointAt(selection.data, static_cast<float>(q),
                                           static_cast<float>(chosen.pressure), nullptr);
    return true;
}

// The room's number for tags: the last word of its name when it holds a
// digit ("Office 1.01"), else its place in the project.
std::string roomNumber(const std::string& name, size_t index) {
    // With no space, find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is taken.
    // "Office 1.01" gives "1.01"; "Lobby" has no digit and gives index + 1.
    const std::string word = name.substr(name.find_last_of(' ') + 1);
    return word.find_first_of("0123456789") != std::string::npos ? word : std::to_string(index + 1);
}

// The pressure the device takes up and the flow differ from those asked by
// less than the report's last decimal.
constexpr double kShownPrecision = 0.05;

} // namespace

// Quantity 3 at 40 l/s gives 120 l/s.
std::optional<double> DeviceSelection::totalVolumeFlow() const {
    if (!volumeFlow) return std::nullopt;
    return *volumeFlow * device.quantity;
}

// l/s divided by 1000 gives m3/s, and dividing by the neck area in m2 gives m/s: 100 l/s through
// 0.02 m2 is 5 m/s. Writing !(area > 0) also rejects a NaN area.
std::optional<double> DeviceSelection::neckVelocity() const {
    const float area = PFlowData::DuctAreaM2(data.header.size1, data.header.size2);
    if (!volumeFlow || !(area > 0)) return std::nullopt;
    return *volumeFlow / 1000 / area;
}

// Constant-flow and constant-range curves count as pressure data even when they have no k, damper
// or floating points.
bool DeviceSelection::hasPressureData() const {
    return data.k_point_count > 0 || data.damper_count > 0 || data.floating_count > 0 ||
           data.curve_type == FLOW_CONST_FLOW || data.curve_type == FLOW_CONST_RANGE;
}

bool DeviceSelection::pressureMissed() const {
    // A pressure of 0 or less means none was asked. A difference of 0.05 Pa or more would show up
    // at the report's one decimal.
    return device.pressure > 0 && std::abs(point.dp - device.pressure) >= kShownPrecision;
}

// Every warning starts with the same prefix naming the room, the kind, the code and the rated flow
// with its unit.
std::vector<std::string> selectionWarnings(const DeviceSelection& s) {
    std::vector<std::string> warnings;
    const std::string device = s.room + ", " + (s.device.supply ? "supply " : "exhaust ") +
                               s.device.code + " at " + fixed(s.ratedFlow, 1) + " " + s.flowUnit();
    if (s.point.outside_data)
        warnings.push_back(device + ": the flow lies outside the device's data (" +
                           fixed(s.data.header.qmin, 1) + " to " + fixed(s.data.header.qmax, 1) +
                           " " + s.flowUnit() + "); its values are extrapolated");
    if (s.pressureMissed())
        warnings.push_back(device + ": it cannot take up the " + fixed(s.device.pressure, 1) +
                           " Pa asked of it, only " + fixed(s.point.dp_min, 1) + " to " +
                           fixed(s.point.dp_max, 1) + " Pa; the report gives " +
                           fixed(s.point.dp, 1) + " Pa");
    return warnings;
}

// Supply and exhaust places are counted separately and restart in each room. On the first failure
// the function returns false, and result keeps the selections made before it.
bool selectDevices(int hTech, const DemoProject& project, std::vector<DeviceSelection>& result,
                   std::string& error) {
    for (size_t r = 0; r < project.rooms.size(); ++r) {
        const DemoRoom& room = project.rooms[r];
        int supplies = 0, exhausts = 0;
        for (const DemoDevice& device : room.devices) {
            DeviceSelection selection;
            selection.roomIndex = r;
            // The pre-increment makes places start at 1.
            const int place = device.supply ? ++supplies : ++exhausts;
            selection.tag = !device.tag.empty()
                                ? device.tag
                                : std::string(device.supply ? "SD-" : "ED-") +
                                      roomNumber(room.name, r) + "-" + std::to_string(place);
            if (!selectDevice(hTech, room, device, selection, error)) {
                error = room.name + ": " + error;
                return false;
            }
            result.push_back(std::move(selection));
        }
    }
    return true;
}

// Parts are written in order, and the first negative code stops the loop, so earlier parts stay
// written. Name and class are written only for chosen products; a missing position is stored as
// -1.
int storeSelectionResults(int hPrj, const std::vector<DeviceSelection>& selections) {
    for (const DeviceSelection& s : selections) {
        const int part = s.device.part;
        if (s.choice) {
            if (const int result = Proj_SetStringAtt(hPrj, part, kAttName, s.device.code.c_str());
                result < 0)
                return result;
            if (const int result = Proj_SetStringAtt(hPrj, part, kAttClass, s.device.cls.c_str());
                result < 0)
                return result;
        }
        const std::pair<int, double> values[] = {
            {kAttResultDp, s.point.dp},
            {kAttResultLwA, s.point.lwa},
            {kAttResultLpA, s.point.lpa},
            {kAttResultThrow, s.point.throw_length},
            {kAttResultPosition, s.point.has_position ? s.point.position : -1.0},
        };
        for (const auto& [attribute, value] : values)
            if (const int result = Proj_SetFloatAtt(hPrj, part, attribute, value); result < 0)
                return result;
    }
    return 0;
}

} // namespace velkora::cli
