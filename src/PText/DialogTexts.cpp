// Dialog texts: the caption and the controls that have an entry get the
// entry's text, with "&" doubled in mode 2.
#include "PText/ControlTexts.h"
#include "PText/PText.h"

#include "velkora/WindowModel.h"

#include "Platform/CodePage.h"
#include "Platform/Languages.h"

namespace velkora::text {
namespace {

// The longest text the work buffer of mode 2 holds.
constexpr size_t kWorkChars = 255;

// Every "&" doubled; characters that would not fit whole are left off.
template <typename Ch> std::basic_string<Ch> doubleAmpersands(const Ch* text, int codePage) {
    std::basic_string<Ch> out;
    for (size_t i = 0; text[i];) {
        size_t length = 1;
        if constexpr (sizeof(Ch) == 1)
            if (platform::isLeadByte(codePage, static_cast<unsigned char>(text[i])) && text[i + 1])
                length = 2;
        const bool ampersand = text[i] == '&';
        if (out.size() + (ampersand ? 2 : length) > kWorkChars) break;
        out.append(text + i, length);
        if (ampersand) out += Ch('&');
        i += length;
    }
    return out;
}

LRESULT setText(HWND window, const char* text) {
    return win::SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}
LRESULT setText(HWND window, const wchar_t* text) {
    return win::SendMessageW(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

template <typename Ch> int dialogTexts(int hText, HWND dialog, const TextTableEntry<Ch>* table) {
    const PText* t = GetPTextPtr(hText);
    if (!t) return 0;
    if (!table) return TEXTAPI_E_NODIALOGTABLE;
    const bool doubled = t->ampersandMode != 0;
    const int codePage = platform::languageCodePage(t->language);
    for (const TextTableEntry<Ch>* e = table; !isTableEnd(*e); ++e) {
        std::basic_string<Ch> text = entryText(hText, *e, "dialog");
        if (doubled) text = doubleAmpersands(text.c_str(), codePage);
        setText(e->id == 0 ? dialog : win::GetDlgItem(dialog, e->id), text.c_str());
    }
    return 0;
}

} // namespace
} // namespace velkora::text

int TextAPI_DialogTexts(int hText, HWND dialog, const TEXTTABLE* table) {
    return velkora::text::dialogTexts(hText, dialog, table);
}

int TextAPI_DialogTextsW(int hText, HWND dialog, const TEXTTABLEW* table) {
    return velkora::text::dialogTexts(hText, dialog, table);
}
