// The combined view of several devices of one family in the pressure-drop
// diagram: the equal-level points of neighbouring sizes joined into level
// curves across the k-lines, and the duct size written along each k-line.
#include "velkora/PDebug.h"
#include "velkora/PDiagramDP.h"

#include <algorithm>
#include <cmath>

using namespace velkora::gdi;

void PDiagramDP::DrawSizeLabel(PDiagram* canvas, const DiagramDevicePoints& device) {
    if (device.size1 < 1 || device.k <= 0) return;
    const float k = device.k;
    const float xMin = canvas->GetXMinVal(), xMax = canvas->GetXMaxVal();
    const float yMax = canvas->GetYMaxVal();
    // Where the k-line leaves the plot: through the top, or the right edge.
    float q = std::sqrt(yMax / k), dp = yMax;
    const bool rightEdge = q > xMax;
    if (rightEdge) q = xMax, dp = k * xMax * xMax;
    const int font =
        TurnedFont(canvas, damper_position_font, canvas->XValToLog(xMin),
                   canvas->YValToLog(k * xMin * xMin), canvas->XValToLog(q), canvas->YValToLog(dp));
    const std::string text =
        device.size2 < 1
            ? PDebug::FormatOutputString("%.0d", device.size1)
            : PDebug::FormatOutputString("%.0d %s %.0d", device.size1, "x", device.size2);
    canvas->DrawText(font, canvas->XValToLog(q), canvas->YValToLog(dp),
                     rightEdge ? TA_BOTTOM | TA_LEFT : TA_TOP | TA_LEFT, text.c_str());
}

void PDiagramDP::DrawLwPointsForManyDevices(PDiagram* canvas) {
    const int count = std::min<int>(static_cast<int>(flow_data.size()), DIAGRAM_MAX_DEVICES);
    std::vector<DiagramDevicePoints> devices(device_points, device_points + count);
    std::stable_sort(
        devices.begin(), devices.end(),
        [](const DiagramDevicePoints& a, const DiagramDevicePoints& b) { return a.k > b.k; });
    const int pen = canvas->CreatePen(&sound_curves_pen);
    for (size_t i = 0; i + 1 < devices.size(); ++i) {
        for (int slot = 0; slot < DiagramDevicePoints::kLevels; ++slot) {
            const DiagramLevelPoint& a = devices[i].points[slot];
            const DiagramLevelPoint& b = devices[i + 1].points[slot];
            if (a.q > 0 && b.q > 0)
                canvas->DrawLineVal(pen, a.q, a.dp, b.q, b.dp);
            else if (a.q > 0 || b.q > 0) {
                const DiagramLevelPoint& p = a.q > 0 ? a : b;
                canvas->DrawLineVal(pen, p.q, p.dp, 0.99f * p.q, 0.99f * p.dp);
            }
        }
    }
    for (const DiagramDevicePoints& device : devices)
        DrawSizeLabel(canvas, device);

    const int r = sound_curves_pen.lopnWidth.x > 0 ? 2 * sound_curves_pen.lopnWidth.x
                                                   : canvas->GetSize().cx / 100;
    for (auto it = devices.rbegin(); it != devices.rend(); ++it) {
        const bool hasData = std::any_of(std::begin(it->points), std::end(it->points),
                                         [](const DiagramLevelPoint& p) { return p.q > 0; });
        if (!hasData) continue;
        bool firstTag = true;
        for (const DiagramLevelPoint& p : it->points)
            if (p.q > 0)
                DrawLpATag(canvas, firstTag, it->k, p.q, p.dp, p.level, r + 10, 4 * r, false);
        break;
    }
}
