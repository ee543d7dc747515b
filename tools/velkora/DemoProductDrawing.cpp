#include "DemoProductDrawing.h"

#include "velkora/DeviceContexts.h"
#include "velkora/PDxf.h"
#include "velkora/PTech.h"
#include "velkora/StorageIO.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

namespace velkora::cli {
namespace {

// The sheet fills the rest of the page, 1680 pixels across its width (about
// 10 a millimetre on A4): thin pens, 0.25 mm, stay two pixels wide.
constexpr int kSheetPixels = 1680;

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
    const int height =
        std::min(p->GetPrintableHeight(), (p->GetLinesLeft() - 1) * p->GetLineHeight());
    const int tabs[] = {0};
    p->SetTabTable(tabs, 1);
    p->StartDrawing(0, width, height);
    bool drawn = false;
    // The page's tenths of a millimetre in pixels: the sheet is laid out in
    // the page's millimetres.
    const double pixelsPerMm = kSheetPixels * 10.0 / width;
    const int pixelsHigh = static_cast<int>(std::lround(height * pixelsPerMm / 10));
    const int dpi = static_cast<int>(std::lround(pixelsPerMm * 25.4));
    const gdi::DeviceCaps caps{kSheetPixels, pixelsHigh, dpi, dpi, 24, gdi::DT_RASPRINTER};
    if (const gdi::OwnedDC dc = gdi::CreatePrintDC(p, width, height, caps))
        drawn = draw::DrawProductDrawing(dc.get(), kSheetPixels, pixelsHigh, shape, pixelsPerMm);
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
