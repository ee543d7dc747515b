#pragma once
// Loading an air device's flow data from an open catalogue, as the diagrams
// and the selection use it (the record found by class and product code, end
// reflection applied), and the checks of what a command asks of it.
#include "velkora/PFlowData.h"

#include <string>

namespace velkora::cli {

// Fills `data` from product `code` of class `cls` (empty: any class) of the
// catalogue `hTech`; false with a message when the product or its flow data
// is missing or cannot be read.
bool loadDeviceFlowData(int hTech, const std::string& cls, const std::string& code, PFlowData& data,
                        std::string& error);

// Whether the device takes up a given pressure: dampers, constant flow
// controllers and devices of a constant pressure range.
bool takesUpPressure(const PFlowData& data);

// Whether the device has throw data (plain or keyed throw curves).
bool hasThrowData(const PFlowData& data);

// "" when flow `q` (the record's unit) lies within the device's data, else
// a sentence saying it does not and giving the range in `unit` (one record
// unit is `perRecordUnit` of it).
std::string outsideData(const PFlowData& data, double q, const std::string& unit,
                        double perRecordUnit = 1);

// Sets product parameter NAME=VALUE (`assignment` holds a '='); "" when
// done, else why not (no such parameter, or a value outside its rows).
std::string setProductParameter(PFlowData& data, const std::string& assignment);

// "" when `key` names a throw curve of the device, else why not.
std::string checkThrowKey(const PFlowData& data, const std::string& key);

} // namespace velkora::cli
