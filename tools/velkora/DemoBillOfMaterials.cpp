#include "DemoBillOfMaterials.h"

#include <map>

namespace velkora::cli {

std::vector<BillLine> billOfMaterials(const std::vector<DeviceSelection>& selections) {
    std::map<std::string, BillLine> byCode;
    for (const DeviceSelection& s : selections) {
        BillLine& line = byCode[s.device.code];
        line.code = s.device.code;
        line.description = s.description;
        line.quantity += s.device.quantity;
    }
    std::vector<BillLine> bill;
    for (auto& [code, line] : byCode)
        bill.push_back(std::move(line));
    return bill;
}

} // namespace velkora::cli
