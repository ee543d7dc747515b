/*
 * Reads a product's drawing shape from the open catalogue, encoding the title-block description to
 * code page 1252 first. A false return raises NotFoundError naming the catalogue's path.
 */
#include "ProductSheet.h"

#include "Library.h"
#include "Text.h"

namespace velkora::python {

// The line font writes code page 1252.
constexpr int kLineFontCodePage = 1252;

draw::ProductShape productShape(CatalogueDatabase& catalogue, const std::string& cls,
                                const std::string& code, const std::string& description) {
    draw::ProductShape shape;
    if (!draw::ProductShapeFromCatalogue(catalogue.live(), cls.c_str(), code.c_str(),
                                         encodeText(description, kLineFontCodePage), shape))
        raise(ErrorKind::NotFound,
              code + " has no product drawing (no casing in " + catalogue.path() + ")");
    return shape;
}

} // namespace velkora::python
