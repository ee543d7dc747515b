#include "DemoProductDrawing.h"

#include "NumberFormat.h"

#include "PDxf/DxfDC.h"
#include "velkora/PDxf.h"
#include "velkora/PPrint.h"
#include "velkora/PTech.h"
#include "velkora/StorageIO.h"

#include <memory>
#include <optional>
#include <set>

namespace velkora::cli {
namespace {

// The sheet (A3, 420 mm x 297 mm) is drawn at 4 pixels a millimetre: thin
// pens stay one pixel wide, so styled lines keep their dashes.
constexpr int kSheetWidth = 1680, kSheetHeight = 1188;
constexpr double kMmPerPixel = 0.25;
const gdi::DeviceCaps kSheetCaps{kSheetWidth, kSheetHeight, 102, 102, 24, gdi::DT_RASPRINTER};

// A catalogue attribute of 16-bit integers; false unless it holds `n`.
bool integers(int hTech, const DeviceSelection& s, int attribute, int16_t* values, int n) {
    int length = 0;
    return Tech_GetAtt(hTech, s.device.cls.c_str(), s.device.code.c_str(), attribute, &length,
                       values, n * static_cast<int>(sizeof(int16_t))) &&
           length == n * static_cast<int>(sizeof(int16_t));
}

std::string catalogueText(int hTech, const DeviceSelection& s, int attribute) {
    const char* text =
        Tech_GetStringAtt(hTech, s.device.cls.c_str(), s.device.code.c_str(), attribute, nullptr);
    return text ? text : "";
}

// A title-block line: the text up to its last comma within `limit`
// characters.
std::string titleLine(const std::string& text, size_t limit) {
    if (text.size() <= limit) return text;
    const size_t comma = text.rfind(',', limit);
    return text.substr(0, comma == std::string::npos ? limit : comma);
}

std::optional<draw::ProductShape> productShape(int hTech, const DeviceSelection& s) {
    int16_t casing[3], inlet[2];
    if (!integers(hTech, s, kCatalogueCasing, casing, 3)) return std::nullopt;
    draw::ProductShape shape;
    for (int i = 0; i < 3; ++i)
        shape.casing[i] = casing[i];
    if (integers(hTech, s, kCatalogueInlet, inlet, 2)) {
        shape.inletDiameter = inlet[0];
        shape.inletLength = inlet[1];
    }
    // Texts of the title block, code page 1252 as the catalogue's.
    shape.name = s.device.code;
    shape.description = titleLine(s.description, 45);
    const int article = Tech_GetIntAtt(hTech, s.device.cls.c_str(), s.device.code.c_str(), 201, 0);
    shape.drawingNumber = "VK-" + std::to_string(article);
    shape.material = catalogueText(hTech, s, 503);
    if (const double mass =
            Tech_GetFloatAtt(hTech, s.device.cls.c_str(), s.device.code.c_str(), 302, 0);
        mass > 0)
        shape.mass = "Mass " + fixed(mass, 1) + " kg";
    return shape;
}

} // namespace

std::vector<ProductSheet> productSheets(int hTech, const std::vector<DeviceSelection>& rows) {
    std::vector<ProductSheet> sheets;
    std::set<std::string> seen;
    for (const DeviceSelection& s : rows) {
        if (!seen.insert(s.device.code).second) continue;
        if (const auto shape = productShape(hTech, s)) sheets.push_back({s.device.code, *shape});
    }
    return sheets;
}

bool printProductDrawing(PPrint* p, pprint::PrintFontTable& fonts, int codePage,
                         const draw::ProductShape& shape) {
    const int width = p->GetPrintableWidth();
    const int height = width * kSheetHeight / kSheetWidth;
    const int tabs[] = {0};
    p->SetTabTable(tabs, 1);
    p->StartDrawing(0, width, height);
    bool drawn = false;
    {
        pprint::PrintDC dc(p, width, height, kSheetCaps, codePage, fonts);
        drawn = draw::drawProductDrawing(&dc, kSheetWidth, kSheetHeight, shape);
    }
    p->StopDrawing();
    p->NewLine(1);
    return drawn;
}

bool writeProductDxf(const std::string& path, const draw::ProductShape& shape, std::string& error) {
    std::unique_ptr<PDxf> dxf(PDxf::Get());
    bool drawn = false;
    {
        dxf::DxfDC dc(*dxf, kSheetCaps, kMmPerPixel);
        drawn = draw::drawProductDrawing(&dc, kSheetWidth, kSheetHeight, shape);
    }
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
