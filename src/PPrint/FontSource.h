#pragma once
// The TrueType file of a font family and style, found through fontconfig
// and read whole; the stand-in for creating a platform font and fetching
// its file data.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velkora::pprint {

// The bytes of a font file, read once and shared by every font made from it
// while one of them lives.
using FontBytes = std::shared_ptr<const std::vector<unsigned char>>;

struct FontFile {
    std::string path;
    int index = 0; // the face within a collection (.ttc), 0 in a single font
    FontBytes data;
};

// The best TrueType match for the family (fontconfig substitutes a similar
// family, as the platform does). False with `error` set when none is found
// or the file cannot be read.
bool findTrueTypeFile(const std::string& family, bool bold, bool italic, FontFile& file,
                      std::string& error);

// Characters that a face must show to print texts of a code page whose
// script Latin faces lack: kana, common ideographs or Hangul for the
// double-byte code pages (932, 936, 949, 950), Arabic letters for 1256.
// Empty for any other code page.
std::u32string_view codePageSamples(int codePage);

// The TrueType face that fontconfig ranks first for the language of such a
// code page among those showing its samples: the face that shows what a
// report's own font lacks, as the platform links fonts. False with `error`
// set when no installed face shows them.
bool findCodePageFile(int codePage, bool bold, bool italic, FontFile& file, std::string& error);

} // namespace velkora::pprint
