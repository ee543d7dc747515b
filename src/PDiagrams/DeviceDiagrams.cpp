#include "velkora/DeviceDiagrams.h"

#include "PLib/Report.h"
#include "PTech/OwnedTechRecord.h"
#include "velkora/FlowOperatingPoint.h"
#include "velkora/PDiagramDP.h"
#include "velkora/PDiagramL02.h"

#include <memory>

namespace velkora::diagrams {
namespace {

std::string entry(const char* name, const PLogObject& object) {
    return std::string("<pdo name=\"") + name + "\">" + object.ToString() + "</pdo>\n";
}

PLogPen pen(int width, gdi::COLORREF colour) {
    PLogPen p;
    p.lopnWidth.x = width;
    p.lopnColor = colour;
    return p;
}

// The request's names before the diagram's own captions, and its caption
// of the level lines, as style entries that take their places.
std::string captionEntries(const DeviceDiagramRequest& r, const PDiagramCommon& diagram) {
    std::string text;
    const auto add = [&](const char* name, const std::string& caption, const std::string& own) {
        // One line of text: the style's markup cannot stand in it.
        if (caption.empty() || caption.find_first_of("<\n") != std::string::npos) return;
        text += std::string("<pdo name=\"") + name + "\">" + caption +
                (own.empty() ? "" : " " + own) + "</pdo>\n";
    };
    add("AirFlowMainAxis.HeaderLogText", r.flow_name, diagram.FlowCaption());
    // The entries stand in the diagram's section, as its style does.
    if (const auto* throwDiagram = dynamic_cast<const PDiagramL02*>(&diagram)) {
        add("L02MainAxis.HeaderLogText", r.value_name, throwDiagram->Ylabel());
        return "<PDiagramL02>\n" + text + "</PDiagramL02>";
    }
    if (const auto* dp = dynamic_cast<const PDiagramDP*>(&diagram)) {
        add("DpMainAxis.HeaderLogText", r.value_name, dp->YLabel());
        add("SoundCurvesLp10AHeader", r.level_caption, "");
        return "<PDiagramDP>\n" + text + "</PDiagramDP>";
    }
    return text;
}

} // namespace

std::string selectionStyle(DeviceDiagramKind kind) {
    const PLogPen mainGrid = pen(0, gdi::RGB(150, 150, 150));
    const PLogPen minorGrid = pen(0, gdi::RGB(215, 215, 215));
    const PLogPen curve = pen(25, gdi::RGB(0, 0, 0));
    PLogFont header = defaultFont(12);
    header.lfWeight = gdi::FW_BOLD;
    std::string text = entry("AirFlowMainAxis.Grid.LogPen", mainGrid) +
                       entry("AirFlowSubAxis.Grid.LogPen", minorGrid) +
                       entry("HeaderLogFont", header);
    if (kind == DeviceDiagramKind::Throw)
        return "<PDiagramL02>\n" + text + entry("L02MainAxis.Grid.LogPen", mainGrid) +
               entry("L02SubAxis.Grid.LogPen", minorGrid) + entry("L02CurveLogPen", curve) +
               "</PDiagramL02>";
    return "<PDiagramDP>\n" + text + entry("DpMainAxis.Grid.LogPen", mainGrid) +
           entry("DpSubAxis.Grid.LogPen", minorGrid) + entry("DpCurvesLogPen", curve) +
           "</PDiagramDP>";
}

int DrawDeviceDiagram(gdi::HDC hdc, const gdi::RECT& rect, int hTech,
                      const DeviceDiagramRequest& request, DeviceDiagramInfo* info) {
    const DeviceDiagramKind kind = request.kind;
    const float flow = request.flow;
    DeviceDiagramInfo local;
    DeviceDiagramInfo& out = info ? *info : local;
    out = {};
    if (request.codes.size() > size_t(DIAGRAM_MAX_DEVICES))
        return VK_FAIL(DEVICE_DIAGRAM_TOO_MANY, "PDiagrams/DeviceDiagrams",
                       "DrawDeviceDiagram() : %zu devices, a diagram shows at most %d",
                       request.codes.size(), DIAGRAM_MAX_DEVICES);
    std::unique_ptr<PDiagramCommon> diagram;
    if (kind == DeviceDiagramKind::Throw)
        diagram = std::make_unique<PDiagramL02>();
    else
        diagram = std::make_unique<PDiagramDP>();
    diagram->Load(selectionStyle(kind).c_str());
    diagram->Set_xunit(request.flow_unit);

    int family = 0;
    for (const std::string& code : request.codes) {
        const tech::OwnedTechRecord record(Tech_EqualRec(hTech, nullptr, code.c_str()));
        if (!record) {
            out.failed_code = code;
            return VK_FAIL(DEVICE_DIAGRAM_NO_PRODUCT, "PDiagrams/DeviceDiagrams",
                           "DrawDeviceDiagram() : no product %s", code.c_str());
        }
        if (family == 0)
            diagram->SetPositionUnit(
                Tech_GetStringAtt(hTech, DEVICE_POSITION_UNIT_ATTRIBUTE, record.get(), nullptr));
        const short db = Tech_GetDbHandle(hTech);
        PFlowData* added = diagram->AddFlowData(db, record.get(), family++);
        Tech_ReleaseDbHandle(hTech);
        if (!added) {
            out.failed_code = code;
            return VK_FAIL(DEVICE_DIAGRAM_NO_DATA, "PDiagrams/DeviceDiagrams",
                           "DrawDeviceDiagram() : %s has no flow data for a diagram", code.c_str());
        }
        if (family == 1 && flow > 0)
            out.dp = FlowOperatingPointAt(*added, flow, request.dp, nullptr).dp;
    }
    // The captions follow the data: their units, velocity or volume flow.
    if (diagram->GetNumberOfRecords() > 0) diagram->Load(captionEntries(request, *diagram).c_str());
    out.header = diagram->GetDefaultHeaderText();
    if (auto* dp = dynamic_cast<PDiagramDP*>(diagram.get())) dp->SetOperationPoint(flow, out.dp);
    auto* throwDiagram = dynamic_cast<PDiagramL02*>(diagram.get());
    if (throwDiagram) throwDiagram->SetOperationPoint(flow, 0);
    std::unique_ptr<PDiagram> canvas(
        diagram->GetNumberOfRecords() > 0 ? PDiagram::Get(hdc, rect, false) : nullptr);
    if (!canvas)
        return VK_FAIL(DEVICE_DIAGRAM_NO_CANVAS, "PDiagrams/DeviceDiagrams",
                       "DrawDeviceDiagram() : nothing to draw on");
    canvas->SetDecimalSeparator(request.decimal_separator);
    // The plot takes the room its texts leave.
    diagram->SetFitPlotToTexts(true);
    diagram->Draw(canvas.get());
    if (throwDiagram) out.throw_length = throwDiagram->GetOperationPointThrow();
    return 0;
}

} // namespace velkora::diagrams
