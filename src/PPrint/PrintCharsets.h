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

// True for the code pages a writer can print: 1250, 1251, 1252, 1253, 1254,
// 1256 and 1257 with single-byte fonts, 932, 936, 949 and 950 with
// composite fonts (a narrower set than the code pages Platform converts).
bool isPrintableCodePage(int codePage);

// True for the double-byte code pages 932, 936, 949 and 950.
bool isDoubleByteCodePage(int codePage);

// True for 1256, whose script joins its letters and runs right to left: its
// texts are shaped and ordered before they are shown.
bool isShapedCodePage(int codePage);

// 0 for a supported code page; otherwise reports "PPrint: Wrong code page %d"
// and gives -5018.
int checkCodePage(int codePage);

// The 256 glyph names of a single-byte code page, as the code-page module
// converts its bytes; other code pages use the 1252 names.
const char* const* glyphNames(int codePage);

} // namespace velkora::pprint
