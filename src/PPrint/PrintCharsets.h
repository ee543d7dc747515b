#pragma once
// Code pages a report writer accepts and the glyph names by which a PDF
// font's encoding tells a reader what each byte of a code page means. Font
// character sets map to code pages through Platform's one table.
#include "Platform/CodePage.h"

namespace velkora::pprint {

using platform::charsetOfCodePage;
using platform::codePageOfCharset;

constexpr int kErrWrongCodePage = -5018;
constexpr int kDefaultCodePage = 1252;

// True for the code pages a writer can print with single-byte fonts:
// 1250, 1251, 1252, 1253, 1254, 1256 and 1257 (a narrower set than the
// code pages Platform converts).
bool isPrintableCodePage(int codePage);

// 0 for a supported code page; otherwise reports "PPrint: Wrong code page %d"
// and gives -5018. Code pages 932 and 950 are refused too: their texts are
// multi-byte and no single-byte font can show them.
int checkCodePage(int codePage);

// The 256 glyph names of a code page, as the code-page module converts its
// bytes; code pages the writer cannot print use the 1252 names.
const char* const* glyphNames(int codePage);

} // namespace velkora::pprint
