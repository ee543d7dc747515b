// A host that writes a selection report: for each room of a project, its
// devices with their operating points, each device's pressure-drop and
// sound diagram drawn as vectors, and a dimensioned drawing of each
// product. Only the public interface of the installed library is used.
// Usage: report PROJECT CATALOGUE REPORT.pdf
#include "velkora/velkora.h"

#include <cstdio>
#include <memory>
#include <set>
#include <string>

namespace {

// Attributes of the sample project dictionary (project.ddq).
constexpr int kName = 501;     // room name; a part's product code
constexpr int kClass = 502;    // a part's catalogue class
constexpr int kFlow = 401;     // l/s
constexpr int kPressure = 402; // Pa to take up (dampers, controllers)
// The catalogue's description of a product.
constexpr int kDescription = 501;

struct Device {
    std::string cls, code;
    float flow = 0, pressure = 0;
};

// The device's operating point; false when the catalogue has no flow data
// for it.
bool operatingPoint(int hTech, const Device& d, FlowOperatingPoint& at) {
    char* record = Tech_EqualRec(hTech, d.cls.c_str(), d.code.c_str());
    PFlowData data;
    const short loaded = record ? data.LoadFlowData(Tech_GetDbHandle(hTech), record) : -1;
    Tech_ReleaseDbHandle(hTech);
    Tech_ReleaseRec(record);
    if (loaded != 0) return false;
    data.CheckEndReflection(); // before any calculation on the data
    at = FlowOperatingPointAt(data, d.flow, d.pressure, nullptr);
    return true;
}

// The device's diagram, 120 mm x 80 mm as laid out, printed 84 mm wide.
bool printDiagram(PPrint* p, int hTech, const Device& d) {
    using namespace velkora;
    const int width = 840, height = 560; // 0.1 mm
    p->StartDrawing(0, width, height);
    diagrams::DeviceDiagramRequest request;
    request.codes = {d.code};
    request.flow = d.flow;
    request.dp = d.pressure;
    const gdi::OwnedDC dc =
        gdi::CreatePrintDC(p, width, height, {1200, 800, 254, 254, 24, gdi::DT_RASPRINTER});
    const bool drawn =
        dc && diagrams::DrawDeviceDiagram(dc.get(), {0, 0, 1200, 800}, hTech, request) == 0;
    p->StopDrawing();
    p->NewLine(1);
    return drawn;
}

// The product's drawing across the printable width (an A3 sheet laid out at
// 4 pixels a millimetre); products without a casing have none.
void printProductDrawing(PPrint* p, int hTech, const Device& d) {
    using namespace velkora;
    const char* description =
        Tech_GetStringAtt(hTech, d.cls.c_str(), d.code.c_str(), kDescription, nullptr);
    draw::ProductShape shape;
    if (!draw::ProductShapeFromCatalogue(hTech, d.cls.c_str(), d.code.c_str(),
                                         description ? description : "", shape))
        return;
    const int width = p->GetPrintableWidth(), height = width * 1188 / 1680;
    p->NewPage();
    p->StartDrawing(0, width, height);
    if (const gdi::OwnedDC dc =
            gdi::CreatePrintDC(p, width, height, {1680, 1188, 102, 102, 24, gdi::DT_RASPRINTER}))
        draw::DrawProductDrawing(dc.get(), 1680, 1188, shape);
    p->StopDrawing();
    p->NewLine(1);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) return std::fprintf(stderr, "usage: report PROJECT CATALOGUE REPORT.pdf\n"), 2;
    int hPrj = 0, hTech = 0; // dictionaries are found in the installed data folder
    if (Proj_CreateDb(&hPrj, "project.ddq", 0) != 0 ||
        Proj_OpenFile(hPrj, argv[1], PROJ_MODE_READ) != 0 ||
        Tech_OpenDb(&hTech, "catalogue.ddq", argv[2], 0, true, false, 0) != 0)
        return std::fprintf(stderr, "cannot open the project or catalogue (see pdbg_log.txt)\n"), 1;

    // The report is built in memory and written whole at the end.
    std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
    if (!out || out->Open(argv[3], STORAGE_IO_OPEN_CREATE) != 0)
        return std::fprintf(stderr, "cannot create %s\n", argv[3]), 1;
    std::unique_ptr<PPrint> p(PPrint::Get(PPRINTER_PDF, out.get()));
    p->SetPaper(4, 1); // A4 portrait
    p->SetMargins(200, 200, 150, 150);
    const int title = p->CreatePFont("Arial", 14, 1), body = p->CreatePFont("Arial", 10, 0);
    const int tabs[] = {0, 400, 800, 1100, 1400};
    std::set<std::string> drawn;
    std::vector<Device> devices;
    p->NewPage();

    Pvector<int, 32> pages, parts;
    Proj_GetPages(hPrj, &pages);
    for (int i = 0; i < pages.count(); ++i) {
        p->SetFont(title);
        p->PrintText(0, 0, "%s", Proj_GetStringAtt(hPrj, pages[i], kName, ""));
        p->NewLine(2);
        Proj_GetParts(hPrj, &parts, pages[i]);
        for (int j = 0; j < parts.count(); ++j) {
            const int part = parts[j];
            const Device d{Proj_GetStringAtt(hPrj, part, kClass, ""),
                           Proj_GetStringAtt(hPrj, part, kName, ""),
                           static_cast<float>(Proj_GetFloatAtt(hPrj, part, kFlow, 0)),
                           static_cast<float>(Proj_GetFloatAtt(hPrj, part, kPressure, 0))};
            FlowOperatingPoint at;
            if (!operatingPoint(hTech, d, at)) continue;
            p->SetTabTable(tabs, 5);
            p->SetFont(body);
            p->PrintText(0, 0, "%s", d.code.c_str());
            p->PrintText(1, 0, "%.1f l/s", at.flow);
            p->PrintText(2, 0, "%.1f Pa", at.dp);
            p->PrintText(3, 0, "LwA %.1f dB(A)", at.lwa);
            if (at.outside_data) p->PrintText(4, 0, "outside the data");
            p->NewLine(1);
            p->SetTabTable(tabs, 1);
            if (!printDiagram(p.get(), hTech, d))
                std::fprintf(stderr, "no diagram of %s (see pdbg_log.txt)\n", d.code.c_str());
            if (drawn.insert(d.code).second) devices.push_back(d);
            std::printf("%-12s %6.1f l/s %6.1f Pa  LwA %4.1f dB(A)\n", d.code.c_str(), at.flow,
                        at.dp, at.lwa);
        }
        p->NewLine(1);
    }
    for (const Device& d : devices)
        printProductDrawing(p.get(), hTech, d);
    const bool written = p->Print() == 0 && out->Flush() == 0;
    out->Close();
    Tech_CloseDb(hTech);
    Proj_ReleaseDb(hPrj);
    if (!written) return std::fprintf(stderr, "cannot write %s\n", argv[3]), 1;
    std::printf("%s: %d pages\n", argv[3], p->GetPageNumber());
    return 0;
}
