#include "DemoProductDrawing.h"

#include "velkora/DeviceContexts.h"
#include "velkora/PDxf.h"
#include "velkora/PTech.h"
#include "velkora/StorageIO.h"

#include <memory>
#include <set>

namespace velkora::cli {
namespace {

// The sheet (A3, 420 mm x 297 mm) is printed at 4 pixels a millimetre: thin
// pens stay one pixel wide, so styled lines keep their dashes.
constexpr int kSheetWidth = 1680, kSheetHeight = 1188;
const gdi::DeviceCaps kSheetCaps{kSheetWidth, kSheetHeight, 102, 102, 24, gdi::DT_RASPRINTER};

} // namespace

std::vector<ProductSheet> productSheets(int hTech, const std::vector<DeviceSelection>& rows) {
    std::vector<ProductSheet> sheets;
    std::set<std::string> seen;
    for (const DeviceSelection& s : rows) {
        if (!seen.insert(s.device.code).second) continue;
        ProductSheet sheet{s.device.code, {}};
        if (draw::ProductShapeFromCatalogue(hTech, s.device.cls.c_str(), s.device.code.c_str(),
                                            s.description, sheet.shape))
            sheets.push_back(std::move(sheet));
    }
    return sheets;
}

bool printProductDrawing(PPrint* p, const draw::ProductShape& shape) {
    const int width = p->GetPrintableWidth();
    const int height = width * kSheetHeight / kSheetWidth;
    const int tabs[] = {0};
    p->SetTabTable(tabs, 1);
    p->StartDrawing(0, width, height);
    bool drawn = false;
    // The sheet's pixels on the page: its scale is the one measured there.
    const double pixelsPerMm = kSheetWidth * 10.0 / width;
    if (const gdi::OwnedDC dc = gdi::CreatePrintDC(p, width, height, kSheetCaps))
        drawn = draw::DrawProductDrawing(dc.get(), kSheetWidth, kSheetHeight, shape, pixelsPerMm);
    p->StopDrawing();
    p->NewLine(1);
    return drawn;
}

bool writeProductDxf(const std::string& path, const draw::ProductShape& shape, std::string& error) {
    std::unique_ptr<PDxf> dxf(PDxf::Get());
    const bool drawn = draw::DrawProductDrawingDxf(dxf.get(), shape);
    // Written whole through a stream in memory: an older file stays until
    // the new one is complete.
    std::unique_ptr<StorageIO> out(StorageIO::Get(STORAGE_IO_MEMORY));
    if (!drawn || !out || out->Open(path.c_str(), STORAGE_IO_OPEN_CREATE) != 0 ||
        dxf->Write(out.get()) != 0 || out->Flush() != 0) {
        error = "cannot write the product drawing " + path;
        return false;
    }
    out->Close();
    return true;
}

} // namespace velkora::cli
