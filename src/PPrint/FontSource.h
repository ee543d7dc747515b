#pragma once
// The TrueType file of a font family and style, found through fontconfig
// and read whole; the stand-in for creating a platform font and fetching
// its file data.
#include <string>
#include <vector>

namespace velkora::pprint {

struct FontFile {
    std::string path;
    std::vector<unsigned char> data;
};

// The best TrueType match for the family (fontconfig substitutes a similar
// family, as the platform does). False with `error` set when none is found
// or the file cannot be read.
bool findTrueTypeFile(const std::string& family, bool bold, bool italic, FontFile& file,
                      std::string& error);

} // namespace velkora::pprint
