// CreatePrintDC: a drawing area of a report writer as a device context.
#include "PLib/Report.h"
#include "PPrint/PrintDC.h"
#include "velkora/DeviceContexts.h"

namespace velkora::gdi {

// The checks run in order, and the first failure is reported through VK_FAIL and gives no context.
OwnedDC CreatePrintDC(PPrint* writer, int width, int height, const DeviceCaps& device) {
    constexpr const char* kPrintDeviceContextSource = "PPrint/PrintDeviceContext";
    // Only a PPrintBase offers the layout, settings stack, code page and drawing fonts that
    // PrintDC uses.
    auto* base = dynamic_cast<PPrintBase*>(writer);
    if (!base)
        return VK_FAIL(nullptr, kPrintDeviceContextSource, "CreatePrintDC: no report writer");
    // Rejecting empty sizes also keeps PrintDC's scale positive and finite.
    if (width < 1 || height < 1 || device.width < 1 || device.height < 1)
        return VK_FAIL(nullptr, kPrintDeviceContextSource,
                       "CreatePrintDC: an empty drawing area or device");
    if (!base->layout().drawing)
        return VK_FAIL(nullptr, kPrintDeviceContextSource,
                       "CreatePrintDC: no drawing area open (StartDrawing)");
    // The caller owns the context; destroying it restores the writer's settings.
    return OwnedDC(new pprint::PrintDC(*base, width, height, device));
}

} // namespace velkora::gdi
