#include "DemoSelection.h"

#include "DeviceFlowData.h"
#include "NumberFormat.h"

#include "velkora/DeviceDiagrams.h"
#include "velkora/PTech.h"
#include "velkora/ProjectAttributes.h"

namespace velkora::cli {
namespace {

bool selectDevice(int hTech, const std::string& room, const DemoDevice& device,
                  DeviceSelection& selection, std::string& error) {
    selection.room = room;
    selection.device = device;
    if (!loadDeviceFlowData(hTech, device.cls, device.code, selection.data, error)) return false;
    const FlowHeader& range = selection.data.header;
    if (device.flow < range.qmin || device.flow > range.qmax) {
        error = "the air flow " + fixed(device.flow, 1) + " l/s of " + device.code +
                " lies outside its operating range " + fixed(range.qmin, 1) + " to " +
                fixed(range.qmax, 1) + " l/s";
        return false;
    }
    if (const char* text = Tech_GetStringAtt(hTech, device.cls.c_str(), device.code.c_str(),
                                             kCatalogueDescription, nullptr))
        selection.description = text;
    if (const char* text = Tech_GetStringAtt(hTech, device.cls.c_str(), device.code.c_str(),
                                             diagrams::DEVICE_POSITION_UNIT_ATTRIBUTE, nullptr))
        selection.positionUnit = text;
    selection.point = FlowOperatingPointAt(selection.data, static_cast<float>(device.flow),
                                           static_cast<float>(device.pressure), nullptr);
    return true;
}

} // namespace

bool selectDevices(int hTech, const DemoProject& project, std::vector<DeviceSelection>& result,
                   std::string& error) {
    for (size_t r = 0; r < project.rooms.size(); ++r) {
        const DemoRoom& room = project.rooms[r];
        for (const DemoDevice& device : room.devices) {
            DeviceSelection selection;
            selection.roomIndex = r;
            if (!selectDevice(hTech, room.name, device, selection, error)) {
                error = room.name + ": " + error;
                return false;
            }
            result.push_back(std::move(selection));
        }
    }
    return true;
}

int storeSelectionResults(int hPrj, const std::vector<DeviceSelection>& selections) {
    for (const DeviceSelection& s : selections) {
        const int part = s.device.part;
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
