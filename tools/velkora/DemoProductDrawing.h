#pragma once
// The product drawings of the demo: each product's dimensioned three-view
// drawing, its shape taken from the catalogue, printed on a report page
// through a print context and, with --dxf, written as a DXF file through a
// DXF context.
#include "DemoSelection.h"

#include "velkora/PPrint.h"
#include "velkora/ProductDrawing.h"

#include <string>
#include <vector>

namespace velkora::cli {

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
bool printProductDrawing(PPrint* p, const draw::ProductShape& shape);

// Writes the sheet as a DXF file in model millimetres (1:1), whole or not
// at all; false with a message.
bool writeProductDxf(const std::string& path, const draw::ProductShape& shape, std::string& error);

} // namespace velkora::cli
