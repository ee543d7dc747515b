#pragma once
// What the dialog targets do with a dialog template: read it, make the
// dialog it describes in the window model, and copy it with another font as
// DialogBoxFont does; the copy must read back as the same dialog in the new
// font.
#include "AppUi/DialogBoxFont.h"
#include "Windows/DialogTemplate.h"
#include "velkora/WindowModel.h"

#include <cstdlib>
#include <span>
#include <string>

namespace velkora::fuzz {

inline bool sameTemplateName(const win::TemplateName& a, const win::TemplateName& b) {
    return a.isNumber == b.isNumber && a.number == b.number && a.text == b.text;
}

inline bool sameItem(const win::DialogItemTemplate& a, const win::DialogItemTemplate& b) {
    return a.style == b.style && a.exStyle == b.exStyle && a.x == b.x && a.y == b.y &&
           a.cx == b.cx && a.cy == b.cy && a.id == b.id &&
           sameTemplateName(a.className, b.className) && sameTemplateName(a.text, b.text);
}

inline void exerciseDialogTemplate(std::span<const uint8_t> bytes) {
    std::string error;
    const auto read = win::readDialogTemplate(bytes, error);
    if (!read) return;
    if (const HWND dialog = win::CreateDialogIndirectParamW(nullptr, bytes.data(), bytes.size(),
                                                            nullptr, nullptr, 0))
        win::DestroyWindow(dialog);
    const auto copy = templateWithFont(bytes, "Liberation Sans", 9, error);
    if (!copy) return;
    const auto back = win::readDialogTemplate(*copy, error);
    if (!back || !back->hasFont || back->pointSize != 9 || back->fontName != L"Liberation Sans" ||
        back->caption != read->caption || back->items.size() != read->items.size())
        std::abort();
    for (size_t i = 0; i < read->items.size(); ++i)
        if (!sameItem(back->items[i], read->items[i])) std::abort();
}

} // namespace velkora::fuzz
