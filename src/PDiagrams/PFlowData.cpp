#include "velkora/PFlowData.h"

#include <cstring>

PFlowData::PFlowData() {
    Reset();
}

PFlowData::~PFlowData() = default;

void PFlowData::Reset() {
    static_cast<FlowRecordData&>(*this) = FlowRecordData{};
    family = 0;
    converted_older = false;
    room_damp = 4.0f;
}

bool PFlowData::ClassIs(const char* cls) const {
    return std::memcmp(record_class, cls, 3) == 0;
}
