// Text look-up: a translation in 8-bit or wide form, into a ring slot or a
// block the caller owns, with the number prefix, the fall-back to the default
// language, escapes and the missing-text result.
#include "PText/PText.h"
#include "PText/TextAPI.h"
#include "Platform/CodePage.h"
#include "Platform/Languages.h"
#include "ServiceLib/Owned.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

using namespace velkora;
using namespace velkora::text;

namespace {

enum class Target { Ring, Owned };

// What differs between the 8-bit and the wide forms.
template <typename Ch> struct Form;

template <> struct Form<char> {
    static int& ringIndex(PText& t) { return t.ringIndex; }
    static char* slot(PText& t, int i) { return t.ring[i]; }
    static char* missing(PText& t) { return t.missing; }

    static int print(char* out, int size, const char* format, long value) {
        return std::snprintf(out, static_cast<size_t>(size), format, value);
    }

    // Copies the translation into `out` (at most `room` bytes and a
    // terminator, cut where a character ends); false when there is none.
    static bool copy(QBHANDLE db, QBREC rec, int lng, char* out, int room) {
        int16_t count = 0;
        if (!qbcopyatt(db, rec, lng, &count, out, room + 1)) return false;
        out[room] = '\0';    // an attribute that is no text comes without a terminator
        if (count == room) { // maybe cut in the middle of a double-byte character
            int16_t whole = 0;
            const qbase::OwnedAttribute<char> full(
                static_cast<char*>(qbcopyatt(db, rec, lng, &whole, nullptr, 0)));
            if (full)
                out[platform::fitLength({full.get(), static_cast<size_t>(whole)},
                                        platform::languageCodePage(lng),
                                        static_cast<size_t>(room))] = '\0';
        }
        return true;
    }

    static char* copy(QBHANDLE db, QBREC rec, int lng) {
        return static_cast<char*>(qbcopyatt(db, rec, lng, nullptr, nullptr, 0));
    }

    static bool startsCharacter(int codePage, char c) {
        return platform::isLeadByte(codePage, static_cast<unsigned char>(c));
    }
};

template <> struct Form<wchar_t> {
    static int& ringIndex(PText& t) { return t.wideRingIndex; }
    static wchar_t* slot(PText& t, int i) { return t.wideRing[i]; }
    static wchar_t* missing(PText& t) { return t.wideMissing; }

    static int print(wchar_t* out, int size, const char* format, long value) {
        char narrow[64];
        const int n = std::snprintf(narrow, sizeof narrow, format, value);
        const int written = std::min(n, size - 1);
        std::copy_n(narrow, written, out);
        out[written] = L'\0';
        return written;
    }

    static bool copy(QBHANDLE db, QBREC rec, int lng, wchar_t* out, int room) {
        return qbcopywsz(db, rec, lng, out, room + 1, platform::languageCodePage(lng)) != nullptr;
    }

    static wchar_t* copy(QBHANDLE db, QBREC rec, int lng) {
        return qbcopywsz(db, rec, lng, nullptr, 0, platform::languageCodePage(lng));
    }

    static bool startsCharacter(int, wchar_t) { return false; }
};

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

// Replaces the escapes in place. A double-byte character of the code page
// is kept whole: its second byte may be a backslash.
template <typename Ch> void replaceEscapes(Ch* text, int codePage) {
    Ch* out = text;
    for (const Ch* in = text; *in;) {
        if (Form<Ch>::startsCharacter(codePage, *in) && in[1]) {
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

// The result for a text that the table does not have, by mode 0; owned
// forms get their own copy, from the allocator of the engine's copies (which
// qbreleaseatt frees).
template <typename Ch> Ch* missingText(PText& t, int textNo, Target target) {
    Ch* missing = Form<Ch>::missing(t);
    if (t.missingMode == 1)
        missing[0] = 0;
    else if (t.missingMode == 2)
        Form<Ch>::print(missing, kSlotChars, "str(%ld) not found", textNo);
    else
        return nullptr;
    if (target == Target::Ring) return missing;
    const size_t length = std::char_traits<Ch>::length(missing);
    Ch* copy = static_cast<Ch*>(std::malloc((length + 1) * sizeof(Ch)));
    if (copy) std::char_traits<Ch>::copy(copy, missing, length + 1);
    return copy;
}

template <typename Ch> Ch* lookUp(int hText, int lng, int textNo, Target target) {
    PText* t = GetPTextPtr(hText);
    if (!t) return nullptr;
    int& ringIndex = Form<Ch>::ringIndex(*t);
    const int slot = ringIndex;
    ringIndex = (ringIndex + 1) % kRingSlots;

    const qbase::OwnedRecord owned(qbfindrec(t->memory, kTextClass, &textNo, QB_EQUAL));
    if (!owned) return missingText<Ch>(*t, textNo, target);
    const QBREC rec = owned.get();
    const int fallback = t->fallbackMode ? t->defaultLanguage : 0;
    int source = lng;
    Ch* result = nullptr;
    if (target == Target::Owned) {
        result = Form<Ch>::copy(t->memory, rec, lng);
        if (!result && fallback) result = Form<Ch>::copy(t->memory, rec, source = fallback);
    } else {
        result = Form<Ch>::slot(*t, slot);
        const int prefix = t->numberMode ? Form<Ch>::print(result, kSlotChars, "%ld:", textNo) : 0;
        Ch* text = result + prefix;
        const int room = kSlotChars - 1 - prefix;
        text[0] = 0;
        if (!Form<Ch>::copy(t->memory, rec, lng, text, room) && fallback)
            Form<Ch>::copy(t->memory, rec, source = fallback, text, room);
    }
    if (!result) return missingText<Ch>(*t, textNo, target);
    replaceEscapes(result, platform::languageCodePage(source));
    return result;
}

} // namespace

const char* TextAPI_StrLng(int hText, int16_t lng, int textNo) {
    return lookUp<char>(hText, lng, textNo, Target::Ring);
}

const wchar_t* TextAPI_StrLngW(int hText, int16_t lng, int textNo) {
    return lookUp<wchar_t>(hText, lng, textNo, Target::Ring);
}

const char* TextAPI_Str(int hText, int textNo) {
    const PText* t = GetPTextPtr(hText);
    return t ? TextAPI_StrLng(hText, static_cast<int16_t>(t->language), textNo) : nullptr;
}

const wchar_t* TextAPI_StrW(int hText, int textNo) {
    const PText* t = GetPTextPtr(hText);
    return t ? TextAPI_StrLngW(hText, static_cast<int16_t>(t->language), textNo) : nullptr;
}

const char* TextAPI_PrinterStr(int hText, int textNo) {
    const PText* t = GetPTextPtr(hText);
    return t ? TextAPI_StrLng(hText, static_cast<int16_t>(t->printerLanguage), textNo) : nullptr;
}

const wchar_t* TextAPI_PrinterStrW(int hText, int textNo) {
    const PText* t = GetPTextPtr(hText);
    return t ? TextAPI_StrLngW(hText, static_cast<int16_t>(t->printerLanguage), textNo) : nullptr;
}

char* TextAPI_StrLngAlloc(int hText, int16_t lng, int textNo) {
    return lookUp<char>(hText, lng, textNo, Target::Owned);
}

wchar_t* TextAPI_StrLngAllocW(int hText, int16_t lng, int textNo) {
    return lookUp<wchar_t>(hText, lng, textNo, Target::Owned);
}

int TextAPI_StrLngRelease(char* text) {
    qbreleaseatt(text);
    return 0;
}

int TextAPI_StrLngReleaseW(wchar_t* text) {
    qbreleaseatt(text);
    return 0;
}

int TextAPI_StrLngUnicode(int hText, int16_t lng, int textNo, wchar_t* buf, int bufLen) {
    if (!buf || bufLen < 1) return -1;
    std::wmemset(buf, L'\0', static_cast<size_t>(bufLen));
    // The wide look-up widens each text with the code page of the language it
    // came from, also when it came from the default language.
    const wchar_t* text = TextAPI_StrLngW(hText, lng, textNo);
    if (!text) return -1;
    const size_t length = std::min(std::wcslen(text), static_cast<size_t>(bufLen) - 1);
    std::wmemcpy(buf, text, length);
    return static_cast<int>(length);
}
