#pragma once
// Conversion between 8-bit text in a Windows code page and wide text: the
// public conversions (velkora/CodePages.h) and what the library needs beside
// them. Single-byte code pages convert through tables that give Windows'
// results, the double-byte ones and UTF-8 through iconv.
//
// Fixed 16-bit byte formats (dialog templates, stored wide attributes) are
// UTF-16LE; the helpers at the end convert them from and to wide text.
#include "velkora/CodePages.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace velkora::platform {

using velkora::convertCodePage;
using velkora::fromWide;
using velkora::isSupportedCodePage;
using velkora::kCodePageUtf8;
using velkora::toWide;

// Windows font character sets and their code pages, one table for the
// whole library: EASTEUROPE 238 and 1250, RUSSIAN 204 and 1251, GREEK 161
// and 1253, TURKISH 162 and 1254, HEBREW 177 and 1255, ARABIC 178 and 1256,
// BALTIC 186 and 1257, VIETNAMESE 163 and 1258, THAI 222 and 874, SHIFTJIS
// 128 and 932, GB2312 134 and 936, HANGUL 129 and 949, CHINESEBIG5 136 and
// 950.
// The code page of a character set; 1252 for ANSI, DEFAULT and every other.
int codePageOfCharset(int charset);
// The character set of a code page; 0 (ANSI) for 1252 and every other.
int charsetOfCodePage(int codePage);

// True when `byte` starts a two-byte character in the double-byte code page
// (932, 936, 949, 950); false for every other code page.
bool isLeadByte(int codePage, unsigned char byte);

// The longest prefix of `text` of at most `maxBytes` bytes that ends on a
// character boundary of the code page (never half a double-byte character or
// part of a UTF-8 sequence).
std::size_t fitLength(std::string_view text, int codePage, std::size_t maxBytes);

// Wide text as UTF-16 code units (surrogate pairs beyond U+FFFF; a value that
// is no Unicode scalar becomes U+FFFD).
std::u16string toUtf16(std::wstring_view text);

// UTF-16 code units as wide text (an unpaired surrogate becomes U+FFFD).
std::wstring fromUtf16(std::u16string_view text);

// Wide text as UTF-16LE bytes, and back (a trailing odd byte becomes U+FFFD).
std::string toUtf16le(std::wstring_view text);
std::wstring fromUtf16le(std::string_view bytes);

} // namespace velkora::platform
