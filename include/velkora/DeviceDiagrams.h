#ifndef VELKORA_DEVICE_DIAGRAMS_H
#define VELKORA_DEVICE_DIAGRAMS_H
/// @file
/// One call that draws the product diagrams of catalogue devices into any
/// device context (raster, SVG, metafile or recording), as a report or a
/// selection screen shows them: the pressure-drop and sound diagram
/// (PDiagramDP) or the throw diagram (PDiagramL02) of one or more devices,
/// with the operating point at a flow rate, in the selection style
/// (grey grid lines, heavier device curves).
///
/// int hTech = 0;
/// Tech_OpenDb(&hTech, "catalogue.ddq", "air_devices.tdb", 0, false, false, 0);
/// velkora::diagrams::DeviceDiagramRequest request;
/// request.codes = {"VKQ-600-250"};
/// request.flow = 100; // l/s
/// velkora::diagrams::DrawDeviceDiagram(hdc, {0, 0, 1800, 1200}, hTech, request);
///
/// The plot takes the room its texts leave: none covers another or leaves
/// the picture.
#include "velkora/Export.h"
#include "velkora/GdiBasicTypes.h"

#include <string>
#include <vector>

namespace velkora::diagrams {

/// Which diagram DrawDeviceDiagram draws.
enum class DeviceDiagramKind {
    PressureDropSound, ///< PDiagramDP
    Throw              ///< PDiagramL02
};

/// The catalogue's text attribute holding the unit of a device's damper
/// positions and throw-curve keys ("mm", a degree sign), written after them.
constexpr int DEVICE_POSITION_UNIT_ATTRIBUTE = 504;

/// @name Result codes of DrawDeviceDiagram
/// @{
constexpr int DEVICE_DIAGRAM_NO_PRODUCT = -1; ///< a code is not in the catalogue
constexpr int DEVICE_DIAGRAM_NO_DATA = -2;    ///< a device has no usable flow header
constexpr int DEVICE_DIAGRAM_NO_CANVAS = -3;  ///< bad context or rectangle, or no devices
constexpr int DEVICE_DIAGRAM_TOO_MANY = -4;   ///< more devices than a diagram shows (30)
/// @}

/// What the diagram shows at the operating point, and which code failed.
struct DeviceDiagramInfo {
    std::string header;      ///< the diagram's header text
    float dp = 0;            ///< Pa, the first device's pressure drop at the flow
    float throw_length = 0;  ///< m, the throw read at the flow (throw diagram)
    std::string failed_code; ///< the code behind a negative result
};

/// The style text (PDiagramDP or PDiagramL02 section) of the selection look.
VELKORA_API std::string selectionStyle(DeviceDiagramKind kind);

/// What DrawDeviceDiagram draws.
struct VELKORA_API DeviceDiagramRequest {
    /// @{
    /// Product codes of the devices, each shown as its own family.
    std::vector<std::string> codes;
    DeviceDiagramKind kind = DeviceDiagramKind::PressureDropSound;
    /// @}
    /// Operating flow in the records' unit (l/s, or m/s for devices rated by
    /// velocity); 0 draws no operating point.
    float flow = 0;
    /// Pressure available across a damper or flow controller, Pa (0: the
    /// least it takes up), as for FlowOperatingPointAt.
    float dp = 0;
    /// Unit of the flow axis labels: 0 l/s, 1 l/h, 2 m3/s, 3 m3/h, 4 cfm
    /// (devices rated by velocity keep m/s).
    int flow_unit = 0;
    /// Decimal separator of the axis labels.
    char decimal_separator = '.';
    /// Names of the axes in the host's language, in the code page of the
    /// context's fonts, set before the diagram's own symbol and unit ("Air
    /// flow" gives "Air flow qv [l/s]"): of the flow axis, and of the
    /// pressure-drop or throw axis; and the caption of the level lines in
    /// place of "LpA10, dB(A)". Empty keeps the diagram's own; a text holding
    /// a line break or a '<' is not taken.
    std::string flow_name;
    /// See flow_name.
    std::string value_name;
    /// See flow_name.
    std::string level_caption;
};

/// Draws the requested diagram of devices of the open technical database
/// `hTech` into `rect` of `hdc` (device units): 0, or one of the codes above
/// (reported; `info->failed_code` names the device).
VELKORA_API int DrawDeviceDiagram(gdi::HDC hdc, const gdi::RECT& rect, int hTech,
                                  const DeviceDiagramRequest& request,
                                  DeviceDiagramInfo* info = nullptr);

} // namespace velkora::diagrams

#endif // VELKORA_DEVICE_DIAGRAMS_H
