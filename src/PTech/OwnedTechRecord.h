#pragma once
// A record handle of the technical database held by its owner and given
// back with Tech_ReleaseRec when the holder goes.
#include "PTech/PTech.h"

#include <memory>

namespace velkora::tech {

struct ReleaseTechRecord {
    void operator()(char* record) const { Tech_ReleaseRec(record); }
};
using OwnedTechRecord = std::unique_ptr<char, ReleaseTechRecord>;

} // namespace velkora::tech
