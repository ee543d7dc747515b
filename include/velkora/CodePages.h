#ifndef VELKORA_CODE_PAGES_H
#define VELKORA_CODE_PAGES_H
// Conversion of text between the Windows code pages that the library's
// texts, catalogues and settings are kept in, UTF-8 and wide text. The code
// page of a language comes from TextAPI_GetCodePage (TextAPI.h).
//
// Single-byte code pages 874 and 1250-1258 convert as Windows converts them;
// the double-byte code pages 932, 936, 949, 950 and UTF-8 (65001) through the
// system's converter. Converting to 8-bit text, a character the code page
// cannot hold becomes "?"; converting to wide text, a byte sequence the code
// page does not define becomes U+FFFD. No best-fit substitutes are made: a
// character either round-trips or becomes "?". Results are new strings owned
// by the caller; the functions keep no state and report nothing.
#include "velkora/Export.h"

#include <string>
#include <string_view>

namespace velkora {

// The code page number of UTF-8.
inline constexpr int kCodePageUtf8 = 65001;

// True for 874, 1250-1258, 932, 936, 949, 950 and 65001.
VELKORA_API bool isSupportedCodePage(int codePage);

// 8-bit text of `codePage` as wide text; empty for an unsupported code page.
VELKORA_API std::wstring toWide(std::string_view text, int codePage);

// Wide text as 8-bit text of `codePage` ("?" for what it cannot hold); empty
// for an unsupported code page.
VELKORA_API std::string fromWide(std::wstring_view text, int codePage);

// 8-bit text of code page `from` as text of code page `to`, for example the
// UTF-8 of a host as the code page of a language, and back; empty when
// either code page is unsupported.
VELKORA_API std::string convertCodePage(std::string_view text, int from, int to);

} // namespace velkora

#endif // VELKORA_CODE_PAGES_H
