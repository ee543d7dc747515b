#include "PPrint/PdfFonts.h"

#include "PPrint/PrintCharsets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace velkora::pprint {
namespace {

constexpr std::array<std::string_view, 14> kStandardFonts = {
    "Courier",          "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
    "Helvetica",        "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Symbol",           "Times-Roman",    "Times-Bold",        "Times-Italic",
    "Times-BoldItalic", "ZapfDingbats"};

int perMille(int value, int unitsPerEm) {
    return static_cast<int>(static_cast<long long>(value) * 1000 / unitsPerEm);
}

int descriptorFlags(const PdfFontSpec& font) {
    const TrueTypeFace& face = *font.face;
    const std::string& name = face.baseName;
    int flags = face.fixedPitch ? 1 : 0;
    flags |= face.symbolic ? 4 : 32;
    if (face.italicAngle < 0) flags |= 64;
    if (name.find("Caps") != std::string::npos ||
        (name.size() >= 2 && name.compare(name.size() - 2, 2, "SC") == 0))
        flags |= 131072;
    if (name.find("Bold") != std::string::npos) flags |= 262144;
    return flags;
}

void writeEncoding(PdfOutput& out, int codePage) {
    if (codePage == 1252) {
        out.write("/Encoding/WinAnsiEncoding\n");
        return;
    }
    const char* const* names = glyphNames(codePage);
    out.write("/Encoding <<\n/Differences [32 ");
    for (int code = 32; code < 256; ++code) {
        out.format("%s/%s%s", code == 32 ? "" : " ", names[code], (code + 1) % 8 == 0 ? "\n" : "");
    }
    out.write("]\n/Type /Encoding\n>>\n");
}

void writeWidths(PdfOutput& out, const TrueTypeFace& face) {
    out.write("/FirstChar 0\n/LastChar 255\n/Widths[\n");
    for (int code = 0; code < 256; ++code)
        out.format(" %i%s", perMille(face.widths[static_cast<size_t>(code)], face.unitsPerEm),
                   (code + 1) % 16 == 0 ? "\n" : "");
    out.write("]\n");
}

// A subset font is named with a tag of six capital letters, one per program
// of the document, before the PostScript name ("AAAAAJ+LiberationSans").
std::string fontName(const PdfFontSpec& font, int fileNumber) {
    if (!font.subset || !fileNumber) return font.face->baseName;
    std::string tag(6, 'A');
    for (int i = 5, n = fileNumber; i >= 0; --i, n /= 26)
        tag[static_cast<size_t>(i)] = static_cast<char>('A' + n % 26);
    return tag + "+" + font.face->baseName;
}

void writeDescriptor(PdfOutput& out, const PdfFontSpec& font, int number, int fileNumber) {
    const TrueTypeFace& face = *font.face;
    const int em = face.unitsPerEm;
    const int stem = face.weightClass / 65;
    out.beginObject(number);
    out.format("<</Type/FontDescriptor\n/Ascent %i\n/CapHeight %i\n/Descent %i\n/Flags %i\n"
               "/FontBBox[%i %i %i %i]\n/FontName/%s\n/ItalicAngle %i\n/StemV %i\n",
               perMille(face.ascender, em), face.capHeight ? perMille(face.capHeight, em) : 650,
               perMille(face.descender, em), descriptorFlags(font), perMille(face.bbox[0], em),
               perMille(face.bbox[1], em), perMille(face.bbox[2], em), perMille(face.bbox[3], em),
               fontName(font, fileNumber).c_str(), face.italicAngle, stem * stem + 50);
    if (fileNumber) out.format("/FontFile2 %i 0 R\n", fileNumber);
    out.write(">>\n");
    out.endObject();
}

} // namespace

bool isStandardFontName(const std::string& name) {
    return std::find(kStandardFonts.begin(), kStandardFonts.end(), name) != kStandardFonts.end();
}

bool writesAsStandardFont(const std::string& name, int codePage) {
    return codePage == 1252 && isStandardFontName(name);
}

PdfFontObjects writePdfFont(PdfOutput& out, const PdfFontSpec& font) {
    const bool standard = writesAsStandardFont(font.name, font.codePage) || !font.face;
    const int number = out.newObject();
    const int descriptor = standard ? 0 : out.newObject();
    const bool newProgram = !standard && font.program && !font.programObject;
    const int file = standard || !font.program ? 0
                     : newProgram              ? out.newObject()
                                               : font.programObject;
    out.beginObject(number);
    out.write("<<");
    if (standard) {
        out.format("/Type/Font\n/Subtype/Type1\n/BaseFont/%s\n",
                   isStandardFontName(font.name) ? font.name.c_str() : "Helvetica");
    } else {
        out.format("/Type/Font\n/Subtype/TrueType\n/BaseFont/%s\n", fontName(font, file).c_str());
        writeWidths(out, *font.face);
        out.format("/FontDescriptor %i 0 R\n", descriptor);
    }
    writeEncoding(out, font.codePage);
    out.write(">>\n");
    out.endObject();
    if (!standard) {
        writeDescriptor(out, font, descriptor, file);
        if (newProgram) writePdfFontProgram(out, file, *font.program);
    }
    return {number, file};
}

void writePdfFontProgram(PdfOutput& out, int number, const std::vector<unsigned char>& program) {
    out.beginObject(number);
    char lengthEntry[32];
    snprintf(lengthEntry, sizeof lengthEntry, "/Length1 %zu\n", program.size());
    out.writeStream(lengthEntry, program.data(), program.size(), true);
    out.endObject();
}

} // namespace velkora::pprint
