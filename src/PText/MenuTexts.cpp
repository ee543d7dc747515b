// Menu texts: each command and numbered submenu of a menu that has an entry
// gets the entry's text.
#include "PText/ControlTexts.h"

#include "velkora/WindowModel.h"

namespace velkora::text {
namespace {

bool modify(HMENU menu, unsigned position, unsigned flags, UINT_PTR id, const char* text) {
    return win::ModifyMenuA(menu, position, flags, id, text);
}
bool modify(HMENU menu, unsigned position, unsigned flags, UINT_PTR id, const wchar_t* text) {
    return win::ModifyMenuW(menu, position, flags, id, text);
}

// Popup numbers are 16-bit values: wrapped as such, never overflowing.
int16_t popupNumber(int32_t value) {
    return static_cast<int16_t>(static_cast<uint16_t>(value));
}

// One menu level whose popups are numbered from `base` downwards; the popups
// of popup N from N times ten.
template <typename Ch>
void fillMenu(int hText, HMENU menu, const TextTableEntry<Ch>* table, int16_t base) {
    int16_t counter = base;
    const int count = win::GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        const auto at = static_cast<unsigned>(position);
        if (const HMENU sub = win::GetSubMenu(menu, position)) {
            counter = popupNumber(counter - 1);
            const TextTableEntry<Ch>* entry = findEntry(table, counter);
            if (!entry) continue;
            modify(menu, at, MF_BYPOSITION | MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(sub),
                   entryText(hText, *entry, "menu"));
            fillMenu(hText, sub, table, popupNumber(int32_t(counter) * 10));
            continue;
        }
        const unsigned id = win::GetMenuItemID(menu, position);
        const TextTableEntry<Ch>* entry =
            id == 0 ? nullptr : findEntry(table, static_cast<int32_t>(id));
        if (!entry) continue;
        const Ch* text = entryText(hText, *entry, "menu");
        const unsigned previous = win::EnableMenuItem(menu, at, MF_BYPOSITION | MF_ENABLED);
        const unsigned checked = win::GetMenuState(menu, at, MF_BYPOSITION) & MF_CHECKED;
        modify(menu, at, MF_BYPOSITION | MF_STRING | previous | checked, id, text);
    }
}

template <typename Ch> int menuTexts(int hText, HMENU menu, const TextTableEntry<Ch>* table) {
    if (!table) return TEXTAPI_E_NOMENUTABLE;
    if (menu) fillMenu(hText, menu, table, 0);
    return 0;
}

} // namespace
} // namespace velkora::text

int TextAPI_MenuTexts(int hText, HMENU menu, const TEXTTABLE* table) {
    return velkora::text::menuTexts(hText, menu, table);
}

int TextAPI_MenuTextsW(int hText, HMENU menu, const TEXTTABLEW* table) {
    return velkora::text::menuTexts(hText, menu, table);
}
