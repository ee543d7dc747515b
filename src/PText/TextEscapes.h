#pragma once
// The escapes of stored texts: \a \b \n \r \t give the control characters 7,
// 8, 10, 13, 9, a backslash before any other character gives that
// character, a backslash at the end is dropped.
#include "Platform/CodePage.h"

namespace velkora::text {

// Whether `c` starts a double-byte character of the code page (wide
// characters are whole already).
inline bool startsDoubleByte(int codePage, char c) {
    return platform::isLeadByte(codePage, static_cast<unsigned char>(c));
}
inline bool startsDoubleByte(int, wchar_t) {
    return false;
}

template <typename Ch> Ch escapedCharacter(Ch c) {
    switch (c) {
    case 'a':
        return 7;
    case 'b':
        return 8;
    case 'n':
        return 10;
    case 'r':
        return 13;
    case 't':
        return 9;
    default:
        return c;
    }
}

// Replaces the escapes of a terminated text in place. A double-byte
// character of the code page is kept whole: its second byte may be a
// backslash.
template <typename Ch> void replaceEscapes(Ch* text, int codePage) {
    Ch* out = text;
    for (const Ch* in = text; *in;) {
        if (startsDoubleByte(codePage, *in) && in[1]) {
            *out++ = *in++;
            *out++ = *in++;
        } else if (*in != '\\') {
            *out++ = *in++;
        } else if (*++in) {
            *out++ = escapedCharacter(*in++);
        }
    }
    *out = 0;
}

} // namespace velkora::text
