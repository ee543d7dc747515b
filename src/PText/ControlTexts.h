#pragma once
// What the menu, dialog and tooltip texts share: finding an entry of a text
// table and the text it gives.
#include "velkora/ControlTexts.h"

#include "velkora/TextAPI.h"

#include <cstdio>
#include <string>

namespace velkora::text {

template <typename Ch> bool isTableEnd(const TextTableEntry<Ch>& e) {
    return e.id == 0 && e.textNumber == 0 && e.text == nullptr;
}

// The first entry whose ID equals `id` as a signed 16-bit value.
template <typename Ch>
const TextTableEntry<Ch>* findEntry(const TextTableEntry<Ch>* table, int32_t id) {
    for (const TextTableEntry<Ch>* e = table; !isTableEnd(*e); ++e)
        if (static_cast<int16_t>(e->id) == static_cast<int16_t>(id)) return e;
    return nullptr;
}

inline const char* lookUpText(int hText, int number, char) {
    return TextAPI_Str(hText, number);
}
inline const wchar_t* lookUpText(int hText, int number, wchar_t) {
    return TextAPI_StrW(hText, number);
}

// The entry's fixed text, else its text in the current language, else
// "<kind>str(N) not found" (kind "menu" or "dialog"), which stays valid until
// the next missing text of the same form.
template <typename Ch>
const Ch* entryText(int hText, const TextTableEntry<Ch>& entry, const char* kind) {
    if (entry.text) return entry.text;
    if (const Ch* text = lookUpText(hText, entry.textNumber, Ch{})) return text;
    static std::basic_string<Ch> missing;
    char line[64];
    std::snprintf(line, sizeof line, "%sstr(%ld) not found", kind,
                  static_cast<long>(entry.textNumber));
    missing.assign(line, line + std::char_traits<char>::length(line));
    return missing.c_str();
}

} // namespace velkora::text
