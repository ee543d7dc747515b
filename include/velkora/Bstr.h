#ifndef VELKORA_BSTR_H
#define VELKORA_BSTR_H
/// @file
/// An emulated BSTR: a length-prefixed 16-bit string. The 32-bit byte length
/// sits just before the first character, and a 16-bit zero follows the last
/// one; the characters are UTF-16 (little-endian, as in memory here).
/// A BSTR is owned by whoever receives it and freed with SysFreeString.
#include "velkora/Export.h"

#include <cstdint>

using OLECHAR = char16_t; ///< a UTF-16 code unit
using BSTR = OLECHAR*;    ///< points at the first character

/// A new BSTR of `length` characters, copied from `source` when it is given,
/// zero-filled otherwise; null when there is no memory.
VELKORA_API BSTR SysAllocStringLen(const OLECHAR* source, unsigned length);
/// Frees a BSTR; null does nothing.
VELKORA_API void SysFreeString(BSTR text);
/// @{
/// Characters and bytes of a BSTR (0 for null).
VELKORA_API unsigned SysStringLen(BSTR text);
VELKORA_API unsigned SysStringByteLen(BSTR text);
/// @}

#endif // VELKORA_BSTR_H
