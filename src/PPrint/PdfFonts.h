#pragma once
// Font objects of a PDF file: the fourteen standard fonts by name, other
// fonts as TrueType with widths, descriptor and (optionally) the embedded
// font program.
#include "PPrint/PdfOutput.h"
#include "PPrint/TrueTypeFace.h"

#include <string>
#include <vector>

namespace velkora::pprint {

// One of the fourteen fonts every PDF reader has ("Helvetica", "Times-Bold", ...).
bool isStandardFontName(const std::string& name);

// A standard font is written by name only while its bytes mean 1252.
bool writesAsStandardFont(const std::string& name, int codePage);

struct PdfFontSpec {
    std::string name;                                    // the name the font was created with
    int codePage = 1252;                                 // what its bytes mean
    const TrueTypeFace* face = nullptr;                  // metrics of the TrueType file
    const std::vector<unsigned char>* program = nullptr; // embedded when not null
    int programObject = 0; // an embedded program written elsewhere, to refer to
    bool subset = false;   // the program holds only the glyphs used: names carry a tag
};

struct PdfFontObjects {
    int font = 0;
    int program = 0; // the embedded font program, 0 when none
};

// A standard font is written by name when its code page is 1252; any other
// font needs `face` (without it, Helvetica stands in). Writes the font and
// its descriptor and program objects whole; a program object given in
// `font` is referred to instead of writing the program here.
PdfFontObjects writePdfFont(PdfOutput& out, const PdfFontSpec& font);

// The embedded font program object `number` (FontFile2).
void writePdfFontProgram(PdfOutput& out, int number, const std::vector<unsigned char>& program);

} // namespace velkora::pprint
