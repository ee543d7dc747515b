#include "PDraw/Handles.h"

#include "PLib/Report.h"

#include <cstdint>

namespace velkora::draw {

bool idFits(const char* function, const char* name, long value) {
    if (value >= INT32_MIN && value <= INT32_MAX) return true;
    VK_REPORT(Severity::Error, "PDraw/PDrawObject", "PDraw::%s(): %s out of range: %s== %li.",
              function, name, name, value);
    return false;
}

} // namespace velkora::draw
