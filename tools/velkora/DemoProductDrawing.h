#pragma once
// The product drawings of the demo: each product's dimensioned three-view
// drawing from the drawing engine, its shape taken from the catalogue
// (casing and inlet, attributes 110 and 111), printed on a report page
// through PrintDC and, with --dxf, written as a DXF file through DxfDC.
#include "DemoSelection.h"

#include "PDraw/ProductDrawing.h"
#include "PPrint/PrintDC.h"

#include <string>
#include <vector>

namespace velkora::cli {

// Catalogue attributes of the drawing's shape (16-bit integers, mm).
constexpr int kCatalogueCasing = 110; // length, width, height
constexpr int kCatalogueInlet = 111;  // diameter, length

// A product's drawing: its code and shape.
struct ProductSheet {
    std::string code;
    draw::ProductShape shape;
};

// The drawings of the selections' products, each product once in the order
// it first appears; products without a casing in the catalogue have none.
std::vector<ProductSheet> productSheets(int hTech, const std::vector<DeviceSelection>& rows);

// Draws the sheet across the report's printable width on the current line
// (the line then ends); false when the drawing engine refused it.
bool printProductDrawing(PPrint* p, pprint::PrintFontTable& fonts, int codePage,
                         const draw::ProductShape& shape);

// Writes the sheet as a DXF file in millimetres of the A3 sheet, whole or
// not at all; false with a message.
bool writeProductDxf(const std::string& path, const draw::ProductShape& shape, std::string& error);

} // namespace velkora::cli
