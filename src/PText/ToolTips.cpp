// Tooltips of dialog controls: a tooltip control registers the controls
// that have an entry and asks for their texts when it shows them.
#include "PText/ControlTexts.h"

#include "velkora/WindowModel.h"

#include <cwctype>

namespace velkora::text {
namespace {

template <typename Ch> struct Registration {
    HWND dialog;
    HWND tooltip;
    const TextTableEntry<Ch>* table;
};

HWND createToolTip(HWND dialog, char) {
    return win::CreateWindowExA(
        0, "tooltips_class32", nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr, nullptr, nullptr);
}
HWND createToolTip(HWND dialog, wchar_t) {
    return win::CreateWindowExW(
        0, L"tooltips_class32", nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr, nullptr, nullptr);
}

void addTool(HWND tooltip, const TOOLINFOA& tool) {
    win::SendMessageA(tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}
void addTool(HWND tooltip, const TOOLINFOW& tool) {
    win::SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}
unsigned textRequest(char) {
    return TTN_GETDISPINFOA;
}
unsigned textRequest(wchar_t) {
    return TTN_GETDISPINFOW;
}

bool isStatic(HWND window) {
    wchar_t name[16];
    const int length = win::GetClassNameW(window, name, 16);
    const wchar_t* expected = L"STATIC";
    for (int i = 0; i < length; ++i)
        if (std::towupper(static_cast<wint_t>(name[i])) != static_cast<wint_t>(expected[i]))
            return false;
    return length == 6;
}

template <typename Ch> int registerChild(HWND child, LPARAM data) {
    const auto& r = *reinterpret_cast<const Registration<Ch>*>(data);
    if (isStatic(child) || !findEntry(r.table, win::GetDlgCtrlID(child))) return 1;
    ToolInfo<Ch> tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = r.dialog;
    tool.uId = reinterpret_cast<UINT_PTR>(child);
    tool.lpszText = textCallback<Ch>();
    addTool(r.tooltip, tool);
    return 1;
}

// The entry for a tool: the first whose ID is the tool window's control ID
// or the tool's identifier itself.
template <typename Ch>
const TextTableEntry<Ch>* toolEntry(const TextTableEntry<Ch>* table, UINT_PTR toolId) {
    const auto window = reinterpret_cast<HWND>(toolId);
    const bool isWindow = win::IsWindow(window);
    const int32_t control = isWindow ? win::GetDlgCtrlID(window) : 0;
    for (const TextTableEntry<Ch>* e = table; !isTableEnd(*e); ++e)
        if ((isWindow && static_cast<int16_t>(e->id) == static_cast<int16_t>(control)) ||
            static_cast<UINT_PTR>(static_cast<intptr_t>(e->id)) == toolId)
            return e;
    return nullptr;
}

template <typename Ch>
void handleMessage(HWND dialog, unsigned message, LPARAM lParam, int hText,
                   const TextTableEntry<Ch>* table) {
    if (!dialog || !table) return;
    if (message == WM_INITDIALOG) {
        const HWND tooltip = createToolTip(dialog, Ch{});
        if (!tooltip) return;
        Registration<Ch> registration{dialog, tooltip, table};
        win::EnumChildWindows(dialog, registerChild<Ch>, reinterpret_cast<LPARAM>(&registration));
    } else if (message == WM_NOTIFY && lParam) {
        if (reinterpret_cast<const NMHDR*>(lParam)->code != textRequest(Ch{})) return;
        auto* request = reinterpret_cast<NmTtDispInfo<Ch>*>(lParam);
        if (const TextTableEntry<Ch>* entry = toolEntry(table, request->hdr.idFrom))
            request->lpszText = const_cast<Ch*>(entryText(hText, *entry, "dialog"));
    }
}

} // namespace
} // namespace velkora::text

void ToolTip_HandleMsg(HWND dialog, unsigned message, WPARAM, LPARAM lParam, int hText,
                       const TEXTTABLE* table) {
    velkora::text::handleMessage(dialog, message, lParam, hText, table);
}

void ToolTip_HandleMsgW(HWND dialog, unsigned message, WPARAM, LPARAM lParam, int hText,
                        const TEXTTABLEW* table) {
    velkora::text::handleMessage(dialog, message, lParam, hText, table);
}
