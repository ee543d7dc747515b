// Messages of the window system: sending them (with the conversions of the
// 8-bit form and the journal), the dialog procedure's turn, and what each
// window class does with them; the user's clicks and tooltip requests.
#include "Windows/WindowObjects.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <optional>

namespace velkora::win {
namespace {

bool isStringItems(WindowKind kind) {
    return kind == WindowKind::ListBox || kind == WindowKind::ComboBox;
}

// List and combo boxes share their item messages; the combo box form of each.
unsigned itemMessage(WindowKind kind, unsigned message) {
    if (kind != WindowKind::ListBox) return message;
    switch (message) {
    case LB_ADDSTRING:
        return CB_ADDSTRING;
    case LB_INSERTSTRING:
        return CB_INSERTSTRING;
    case LB_DELETESTRING:
        return CB_DELETESTRING;
    case LB_RESETCONTENT:
        return CB_RESETCONTENT;
    case LB_SETCURSEL:
        return CB_SETCURSEL;
    case LB_GETCURSEL:
        return CB_GETCURSEL;
    case LB_GETTEXT:
        return CB_GETLBTEXT;
    case LB_GETTEXTLEN:
        return CB_GETLBTEXTLEN;
    case LB_GETCOUNT:
        return CB_GETCOUNT;
    default:
        return 0;
    }
}

const wchar_t* wideText(LPARAM lParam) {
    const auto* text = reinterpret_cast<const wchar_t*>(lParam);
    return text ? text : L"";
}

LRESULT stringItems(Window& w, unsigned message, WPARAM wParam, LPARAM lParam) {
    const auto count = static_cast<LRESULT>(w.items.size());
    const auto index = static_cast<LRESULT>(static_cast<intptr_t>(wParam));
    const bool valid = index >= 0 && index < count;
    switch (itemMessage(w.kind, message)) {
    case CB_ADDSTRING:
        w.items.emplace_back(wideText(lParam));
        return count;
    case CB_INSERTSTRING: {
        const LRESULT at = index < 0 || index > count ? count : index;
        w.items.insert(w.items.begin() + at, wideText(lParam));
        return at;
    }
    case CB_DELETESTRING:
        if (!valid) return CB_ERR;
        w.items.erase(w.items.begin() + index);
        if (w.selection >= index) w.selection = w.selection == index ? -1 : w.selection - 1;
        return count - 1;
    case CB_RESETCONTENT:
        w.items.clear();
        w.selection = -1;
        return 0;
    case CB_SETCURSEL:
        w.selection = valid ? static_cast<int>(index) : -1;
        if (w.kind == WindowKind::ComboBox) w.text = valid ? w.items[index] : L"";
        return valid ? index : CB_ERR;
    case CB_GETCURSEL:
        return w.selection;
    case CB_GETLBTEXT: {
        // As on Windows, the buffer must hold CB_GETLBTEXTLEN characters and a terminator.
        auto* out = reinterpret_cast<wchar_t*>(lParam);
        if (!valid || !out) return CB_ERR;
        std::wmemcpy(out, w.items[index].c_str(), w.items[index].size() + 1);
        return static_cast<LRESULT>(w.items[index].size());
    }
    case CB_GETLBTEXTLEN:
        return valid ? static_cast<LRESULT>(w.items[index].size()) : CB_ERR;
    case CB_GETCOUNT:
        return count;
    default:
        return 0;
    }
}

template <typename Ch> ToolRecord toolFrom(const ToolInfo<Ch>& info) {
    ToolRecord tool{info.uFlags, info.hwnd, info.uId, info.lpszText == textCallback<Ch>(), {}};
    if (!tool.textOnDemand && info.lpszText) {
        if constexpr (sizeof(Ch) == 1)
            tool.text = fromAnsi(info.lpszText);
        else
            tool.text = info.lpszText;
    }
    return tool;
}

// What the window's class does with a message.
LRESULT classMessage(Window& w, unsigned message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETTEXT:
        w.text = wideText(lParam);
        w.modified = false;
        return 1;
    case EM_GETMODIFY:
        return w.kind == WindowKind::Edit && w.modified;
    case EM_SETMODIFY:
        if (w.kind == WindowKind::Edit) w.modified = wParam != 0;
        return 0;
    case EM_LIMITTEXT:
        if (w.kind == WindowKind::Edit) w.textLimit = wParam;
        return 0;
    case WM_GETTEXT:
        return copyText(w.text, reinterpret_cast<wchar_t*>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w.text.size());
    case BM_GETCHECK:
        return w.kind == WindowKind::Button ? w.check : 0;
    case BM_SETCHECK:
        if (w.kind == WindowKind::Button) w.check = static_cast<int>(wParam);
        return 0;
    case BM_CLICK:
        if (w.kind == WindowKind::Button) ClickButton(w.self);
        return 0;
    case TTM_ADDTOOLW:
        if (w.kind != WindowKind::ToolTip || !lParam) return 0;
        w.tools.push_back(toolFrom(*reinterpret_cast<const TOOLINFOW*>(lParam)));
        return 1;
    default:
        return isStringItems(w.kind) ? stringItems(w, message, wParam, lParam) : 0;
    }
}

// Messages whose lParam is a text to copy into the journal.
bool carriesText(unsigned message) {
    return message == WM_SETTEXT || message == LB_ADDSTRING || message == LB_INSERTSTRING ||
           message == CB_ADDSTRING || message == CB_INSERTSTRING;
}

// The whole text that a text message gives: the window's text (WM_GETTEXT,
// WM_GETTEXTLENGTH) or the item `index` of a list or combo box; none for no
// such item.
std::optional<std::wstring> textOf(HWND window, unsigned message, WPARAM index) {
    const bool item = message != WM_GETTEXT && message != WM_GETTEXTLENGTH;
    const unsigned lengthMessage = !item ? WM_GETTEXTLENGTH
                                   : message == LB_GETTEXT || message == LB_GETTEXTLEN
                                       ? LB_GETTEXTLEN
                                       : CB_GETLBTEXTLEN;
    const unsigned textMessage = !item                            ? WM_GETTEXT
                                 : lengthMessage == LB_GETTEXTLEN ? LB_GETTEXT
                                                                  : CB_GETLBTEXT;
    const LRESULT length = dispatchMessage(window, lengthMessage, item ? index : 0, 0);
    if (length < 0) return std::nullopt;
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT got = dispatchMessage(window, textMessage, item ? index : text.size(),
                                        reinterpret_cast<LPARAM>(text.data()));
    if (got < 0) return std::nullopt;
    text.resize(static_cast<size_t>(std::clamp<LRESULT>(got, 0, length)));
    return text;
}

} // namespace

LRESULT dispatchMessage(HWND handle, unsigned message, WPARAM wParam, LPARAM lParam) {
    Window* window = findWindow(handle);
    if (!window) return 0;
    if (window->procedure) {
        if (const LRESULT handled = window->procedure(handle, message, wParam, lParam))
            return handled;
        window = findWindow(handle); // the procedure may have destroyed it
        if (!window) return 0;
    }
    return classMessage(*window, message, wParam, lParam);
}

LRESULT SendMessageW(HWND window, unsigned message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(window)) return 0;
    journalMessage(window, message, wParam, lParam,
                   carriesText(message) ? wideText(lParam) : std::wstring());
    return dispatchMessage(window, message, wParam, lParam);
}

LRESULT SendMessageA(HWND window, unsigned message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(window)) return 0;
    if (carriesText(message)) {
        const std::wstring text = fromAnsi(reinterpret_cast<const char*>(lParam));
        journalMessage(window, message, wParam, lParam, text);
        return dispatchMessage(window, message, wParam, reinterpret_cast<LPARAM>(text.c_str()));
    }
    journalMessage(window, message, wParam, lParam, {});
    switch (message) {
    case WM_GETTEXT: {
        const auto text = textOf(window, message, 0);
        return text ? copyText(*text, reinterpret_cast<char*>(lParam), static_cast<int>(wParam))
                    : 0;
    }
    case WM_GETTEXTLENGTH:
    case LB_GETTEXTLEN:
    case CB_GETLBTEXTLEN: {
        const auto text = textOf(window, message, wParam);
        return text ? static_cast<LRESULT>(toAnsi(*text).size()) : LB_ERR;
    }
    case LB_GETTEXT:
    case CB_GETLBTEXT: {
        // As on Windows, the buffer must hold the text's length in bytes and a terminator.
        const auto text = textOf(window, message, wParam);
        auto* out = reinterpret_cast<char*>(lParam);
        if (!text || !out) return LB_ERR;
        const std::string bytes = toAnsi(*text);
        std::memcpy(out, bytes.c_str(), bytes.size() + 1);
        return static_cast<LRESULT>(bytes.size());
    }
    case TTM_ADDTOOLA: {
        if (!lParam) return 0;
        const auto& info = *reinterpret_cast<const TOOLINFOA*>(lParam);
        const ToolRecord tool = toolFrom(info);
        Window* w = findWindow(window);
        if (w->kind != WindowKind::ToolTip) return 0;
        w->tools.push_back(tool);
        return 1;
    }
    default:
        return dispatchMessage(window, message, wParam, lParam);
    }
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, unsigned message, WPARAM wParam, LPARAM lParam) {
    return SendMessageA(GetDlgItem(dialog, id), message, wParam, lParam);
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, unsigned message, WPARAM wParam, LPARAM lParam) {
    return SendMessageW(GetDlgItem(dialog, id), message, wParam, lParam);
}

bool ClickButton(HWND button) {
    Window* w = findWindow(button);
    if (!w || w->kind != WindowKind::Button || !w->enabled) return false;
    switch (w->style & BS_TYPEMASK) {
    case BS_AUTOCHECKBOX:
        w->check = w->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
        break;
    case BS_AUTO3STATE:
        w->check = (w->check + 1) % 3;
        break;
    case BS_AUTORADIOBUTTON: {
        // The other automatic radio buttons of its group are cleared.
        const Window* parent = findWindow(w->parent);
        const auto& siblings = parent->children;
        const auto at = std::find(siblings.begin(), siblings.end(), button);
        auto first = at;
        while (first != siblings.begin() && !(findWindow(*first)->style & WS_GROUP))
            --first;
        for (auto it = first; it != siblings.end(); ++it) {
            Window* s = findWindow(*it);
            if (it != first && (s->style & WS_GROUP)) break;
            if (s->kind == WindowKind::Button && (s->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                s->check = *it == button ? BST_CHECKED : BST_UNCHECKED;
        }
        break;
    }
    default:
        break;
    }
    SendMessageW(w->parent, WM_COMMAND, MAKEWPARAM(static_cast<uint16_t>(w->id), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
    return true;
}

bool TypeText(HWND edit, const wchar_t* text) {
    Window* w = findWindow(edit);
    if (!w || w->kind != WindowKind::Edit || !w->enabled) return false;
    w->text = text ? text : L"";
    if (w->textLimit && w->text.size() > w->textLimit) w->text.resize(w->textLimit);
    w->modified = true;
    return true;
}

namespace {
template <typename Ch>
std::wstring askToolText(HWND tooltip, const ToolRecord& tool, unsigned code) {
    NmTtDispInfo<Ch> info;
    info.hdr = {tooltip, tool.id, code};
    info.lpszText = info.szText;
    SendMessageW(tool.window, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&info));
    if (!info.lpszText || info.lpszText == textCallback<Ch>()) return {};
    if constexpr (sizeof(Ch) == 1) {
        if (info.lpszText == info.szText)
            return fromAnsi(
                std::string(info.szText, strnlen(info.szText, sizeof info.szText)).c_str());
        return fromAnsi(info.lpszText);
    } else {
        if (info.lpszText == info.szText)
            return std::wstring(info.szText, wcsnlen(info.szText, std::size(info.szText)));
        return info.lpszText;
    }
}
} // namespace

std::wstring ShowToolTip(HWND tooltip, UINT_PTR toolId) {
    const Window* w = findWindow(tooltip);
    if (!w || w->kind != WindowKind::ToolTip) return {};
    const auto tool = std::find_if(w->tools.begin(), w->tools.end(),
                                   [&](const ToolRecord& t) { return t.id == toolId; });
    if (tool == w->tools.end()) return {};
    if (!tool->textOnDemand) return tool->text;
    const ToolRecord asked = *tool; // the answer may change the tool list
    return w->unicode ? askToolText<wchar_t>(tooltip, asked, TTN_GETDISPINFOW)
                      : askToolText<char>(tooltip, asked, TTN_GETDISPINFOA);
}

std::vector<ToolRecord> GetTools(HWND tooltip) {
    const Window* w = findWindow(tooltip);
    return w ? w->tools : std::vector<ToolRecord>();
}

} // namespace velkora::win
