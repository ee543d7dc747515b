#pragma once
// Loading an air device's flow data from an open catalogue, as the diagrams
// and the selection use it: the record found by class and product code, end
// reflection applied.
#include "velkora/PFlowData.h"

#include <string>

namespace velkora::cli {

// Fills `data` from product `code` of class `cls` (empty: any class) of the
// catalogue `hTech`; false with a message when the product or its flow data
// is missing.
bool loadDeviceFlowData(int hTech, const std::string& cls, const std::string& code, PFlowData& data,
                        std::string& error);

} // namespace velkora::cli
