#include "PPrint/FontSource.h"

#include "Gdi/GdiFont.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace velkora::pprint {

bool findTrueTypeFile(const std::string& family, bool bold, bool italic, FontFile& file,
                      std::string& error) {
    // Only TrueType outlines can be embedded as a TrueType font program.
    int index = 0;
    if (!velkora::gdi::matchFontFile(family, bold, italic, "TrueType", file.path, index)) {
        error = "no TrueType font matches \"" + family + "\"";
        return false;
    }
    std::ifstream in(file.path, std::ios::binary);
    if (!in) {
        error = "cannot read " + file.path + ": " + std::strerror(errno);
        return false;
    }
    file.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (file.data.empty()) {
        error = "empty font file " + file.path;
        return false;
    }
    return true;
}

} // namespace velkora::pprint
