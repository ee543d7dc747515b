#pragma once
// Code pages a report writer accepts, their font character sets, and the
// glyph names by which a PDF font's encoding tells a reader what each byte
// of a code page means.

namespace velkora::pprint {

constexpr int kErrWrongCodePage = -5018;
constexpr int kDefaultCodePage = 1252;

// True for the code pages a writer can print: 1250, 1251, 1252, 1253, 1254,
// 1256 and 1257 with single-byte fonts, 932, 936, 949 and 950 with
// composite fonts.
bool isSupportedCodePage(int codePage);

// True for the double-byte code pages 932, 936, 949 and 950.
bool isDoubleByteCodePage(int codePage);

// 0 for a supported code page; otherwise reports "PPrint: Wrong code page %d"
// and gives -5018.
int checkCodePage(int codePage);

// Code page -> font character set (1250 -> 238, 1251 -> 204, 932 -> 128,
// 936 -> 134, 949 -> 129, 950 -> 136; other 0).
int charsetOfCodePage(int codePage);
// Font character set -> code page; any unknown set gives 1252.
int codePageOfCharset(int charset);

// The 256 glyph names of a code page; code pages without a table of their
// own use the 1252 table.
const char* const* glyphNames(int codePage);

struct GlyphNameTable {
    int codePage;
    const char* const* names;
};
constexpr int kGlyphNameTableCount = 7;
extern const GlyphNameTable kGlyphNameTables[kGlyphNameTableCount];

} // namespace velkora::pprint
