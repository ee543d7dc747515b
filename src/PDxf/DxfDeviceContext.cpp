// CreateDxfDC: a DXF drawing as a device context.
#include "PDxf/DxfDC.h"
#include "PLib/Report.h"
#include "velkora/DeviceContexts.h"

#include <cmath>

namespace velkora::gdi {

OwnedDC CreateDxfDC(PDxf* dxf, const DeviceCaps& device, double unitsPerPixel) {
    constexpr const char* kSource = "PDxf/DxfDeviceContext";
    if (!dxf) return VK_FAIL(nullptr, kSource, "CreateDxfDC: no drawing");
    if (!std::isfinite(unitsPerPixel) || unitsPerPixel <= 0)
        return VK_FAIL(nullptr, kSource, "CreateDxfDC: a scale that is not positive");
    return OwnedDC(new dxf::DxfDC(*dxf, device, unitsPerPixel));
}

} // namespace velkora::gdi
