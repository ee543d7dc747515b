// The product drawing of a catalogue product: its shape read from the
// catalogue, and the A3 sheet it is laid out on (4 pixels a millimetre, so
// thin pens stay one pixel wide and styled lines keep their dashes).
#pragma once

#include "Catalogue.h"

#include "velkora/DeviceContexts.h"
#include "velkora/ProductDrawing.h"

#include <string>

namespace velkora::python {

inline constexpr int kSheetWidth = 1680, kSheetHeight = 1188;
inline constexpr double kMillimetresPerPixel = 0.25;
inline const gdi::DeviceCaps kSheetCaps{kSheetWidth, kSheetHeight, 102,
                                        102,         24,           gdi::DT_RASPRINTER};

// The shape of product `code` of class `cls`, its title block naming
// `description`; raises NotFoundError for a product without a drawing.
// Called under a LibraryCall.
draw::ProductShape productShape(CatalogueDatabase& catalogue, const std::string& cls,
                                const std::string& code, const std::string& description);

} // namespace velkora::python
