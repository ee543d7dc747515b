/*
 * Caches writer font handles by family, point size and style, so repeated texts reuse one handle.
 */
#include "PPrint/PrintFontTable.h"

namespace velkora::pprint {

int PrintFontTable::handle(PPrint* writer, const std::string& family, int points, int style) {
    const auto key = std::make_tuple(family, points, style);
    if (const auto found = handles_.find(key); found != handles_.end()) return found->second;
    const int handle = writer->CreatePFont(family.c_str(), points, style);
    // Failures are not stored, so a later call asks the writer again.
    if (handle > 0) handles_.emplace(key, handle);
    return handle;
}

} // namespace velkora::pprint
