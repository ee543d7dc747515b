#include "DemoDrawings.h"

#include "velkora/DeviceContexts.h"
#include "velkora/PPrint.h"

namespace velkora::cli {
namespace {

// Diagrams are laid out as 120 mm x 80 mm pictures, the size their fonts
// are chosen for, and printed at 84 mm x 56 mm: their 10 point labels read
// as 7 points, the 12 point title as 8.
constexpr int kDesignWidth = 1200, kDesignHeight = 800; // pixels of 0.1 mm
constexpr int kDiagramWidth = 840;                      // 0.1 mm

} // namespace

std::vector<diagrams::DeviceDiagramKind> diagramKinds(const DeviceSelection& s) {
    std::vector<diagrams::DeviceDiagramKind> kinds;
    if (s.hasPressureData()) kinds.push_back(diagrams::DeviceDiagramKind::PressureDropSound);
    if (s.point.throw_length > 0) kinds.push_back(diagrams::DeviceDiagramKind::Throw);
    return kinds;
}

diagrams::DeviceDiagramRequest diagramRequest(const DeviceSelection& s,
                                              diagrams::DeviceDiagramKind kind,
                                              const ReportLanguage* language) {
    diagrams::DeviceDiagramRequest request;
    request.codes = {s.device.code};
    request.kind = kind;
    request.flow = s.point.flow; // in the unit of the device's data
    request.dp = static_cast<float>(s.device.pressure);
    if (!language) return request;
    request.decimal_separator = language->decimalSeparator();
    request.flow_name = language->text(s.data.velocity_based ? kTextOutletVelocity : kTextAirFlow);
    request.value_name =
        language->text(kind == diagrams::DeviceDiagramKind::Throw ? kTextThrow : kTextPressureDrop);
    request.level_caption = language->text(kTextLevelLines);
    return request;
}

bool printDiagrams(PPrint* p, int hTech, const DeviceSelection& s, const ReportLanguage& language,
                   std::string& error) {
    if (!s.hasPressureData()) {
        p->PrintText(0, 0, "%s", language.text(kTextNoPressureData).c_str());
        p->NewLine(1);
    }
    const int gap = p->GetPrintableWidth() - 2 * kDiagramWidth;
    const int tabs[] = {0, kDiagramWidth + gap};
    p->SetTabTable(tabs, 2);
    const gdi::DeviceCaps caps{kDesignWidth, kDesignHeight, 254, 254, 24, gdi::DT_RASPRINTER};
    int tab = 0;
    for (const diagrams::DeviceDiagramKind kind : diagramKinds(s)) {
        p->StartDrawing(tab++, kDiagramWidth, kDiagramRowHeight);
        int result = 0;
        {
            const gdi::OwnedDC dc = gdi::CreatePrintDC(p, kDiagramWidth, kDiagramRowHeight, caps);
            result = dc ? diagrams::DrawDeviceDiagram(dc.get(), {0, 0, kDesignWidth, kDesignHeight},
                                                      hTech, diagramRequest(s, kind, &language))
                        : -1;
        }
        p->StopDrawing();
        if (result != 0) {
            error = "cannot draw the diagram of " + s.device.code;
            return false;
        }
    }
    p->NewLine(1);
    return true;
}

} // namespace velkora::cli
