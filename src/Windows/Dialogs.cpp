// Dialogs of the window system: made from dialog templates, sized in dialog
// units of their font, run modally against the modal script.
#include "Windows/DialogTemplate.h"
#include "Windows/WindowObjects.h"

#include "Gdi/RecordingDC.h"
#include "PLib/Report.h"
#include "Platform/CodePage.h"

namespace velkora::win {
namespace {

constexpr const char* kDialogsSource = "Gdi/Dialogs";
constexpr const wchar_t* kDefaultFace = L"MS Sans Serif";
constexpr int kDefaultPointSize = 8;
constexpr int kScreenDpi = 96;

ModalScript& modalScript() {
    static ModalScript script;
    return script;
}

// The base units of the font: the average width of the Latin letters and
// the character height, in pixels, as Windows measures them.
void measureBaseUnits(DialogFont& font) {
    font.baseX = 6;
    font.baseY = 13;
    gdi::RecordingDC dc;
    const gdi::HFONT handle = createDialogFont(font);
    if (!handle) return;
    dc.SelectObject(handle);
    const char* letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    gdi::SIZE size;
    gdi::TEXTMETRICA metrics;
    if (dc.GetTextExtentPoint32A(letters, 52, &size) && dc.GetTextMetricsA(&metrics) &&
        size.cx > 0 && metrics.tmHeight > 0) {
        font.baseX = (size.cx / 26 + 1) / 2;
        font.baseY = metrics.tmHeight;
    }
    dc.SelectObject(gdi::GetStockObject(gdi::SYSTEM_FONT));
    gdi::DeleteObject(handle);
}

gdi::RECT toPixels(const DialogFont& font, int x, int y, int cx, int cy) {
    const int left = gdi::MulDiv(x, font.baseX, 4);
    const int top = gdi::MulDiv(y, font.baseY, 8);
    return {left, top, left + gdi::MulDiv(cx, font.baseX, 4), top + gdi::MulDiv(cy, font.baseY, 8)};
}

// The class of an item given by number.
std::wstring className(const TemplateName& name) {
    if (!name.isNumber) return name.text;
    switch (name.number) {
    case 0x80:
        return L"Button";
    case 0x81:
        return L"Edit";
    case 0x82:
        return L"Static";
    case 0x83:
        return L"ListBox";
    case 0x84:
        return L"ScrollBar";
    case 0x85:
        return L"ComboBox";
    default:
        return L"#" + std::to_wstring(name.number);
    }
}

HWND makeDialog(const void* data, size_t size, HWND parent, DLGPROC procedure, LPARAM param,
                bool unicode) {
    if (!data) return VK_FAIL(nullptr, kDialogsSource, "Dialogs: no dialog template");
    std::string error;
    const auto t = readDialogTemplate({static_cast<const uint8_t*>(data), size}, error);
    if (!t) return VK_FAIL(nullptr, kDialogsSource, "Dialogs: %s", error.c_str());

    Window dialog;
    dialog.kind = WindowKind::Dialog;
    dialog.className = L"#32770";
    dialog.text = t->caption;
    dialog.style = t->style & ~WS_CHILD;
    dialog.exStyle = t->exStyle;
    dialog.unicode = unicode;
    dialog.font = {t->hasFont ? t->fontName : kDefaultFace,
                   t->hasFont ? t->pointSize : kDefaultPointSize, t->weight, t->italic};
    measureBaseUnits(dialog.font);
    const DialogFont font = dialog.font;
    // The template gives the client area; the frame and caption come around it.
    const gdi::RECT client = toPixels(font, t->x, t->y, t->cx, t->cy);
    dialog.rect = client;
    const gdi::RECT inner = clientArea(dialog);
    dialog.rect.right += client.right - client.left - (inner.right - inner.left);
    dialog.rect.bottom += client.bottom - client.top - (inner.bottom - inner.top);
    const HWND handle = createWindow(std::move(dialog), parent);
    if (!handle) return VK_FAIL(nullptr, kDialogsSource, "Dialogs: no room for another window");

    HWND focus = nullptr;
    for (const DialogItemTemplate& item : t->items) {
        const std::wstring name = className(item.className);
        const HWND made = CreateWindowExW(
            item.exStyle, name.c_str(), item.text.isNumber ? L"" : item.text.text.c_str(),
            item.style | WS_CHILD, 0, 0, 0, 0, handle,
            reinterpret_cast<HMENU>(static_cast<uintptr_t>(item.id)), nullptr, nullptr);
        if (!made) {
            DestroyWindow(handle);
            return VK_FAIL(nullptr, kDialogsSource, "Dialogs: cannot make control %u", item.id);
        }
        findWindow(made)->rect = toPixels(font, item.x, item.y, item.cx, item.cy);
        if (!focus && (item.style & WS_TABSTOP)) focus = made;
    }
    findWindow(handle)->procedure = procedure;
    SendMessageW(handle, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), param);
    return IsWindow(handle) ? handle : nullptr;
}

INT_PTR runModal(const void* data, size_t size, HWND parent, DLGPROC procedure, LPARAM param,
                 bool unicode) {
    const HWND dialog = makeDialog(data, size, parent, procedure, param, unicode);
    if (!dialog) return -1;
    ShowWindow(dialog, SW_SHOW);
    if (const ModalScript script = modalScript(); script && !findWindow(dialog)->ended)
        script(dialog);
    if (IsWindow(dialog) && !findWindow(dialog)->ended)
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    const Window* ended = findWindow(dialog);
    const INT_PTR result = ended && ended->ended ? ended->result : IDCANCEL;
    DestroyWindow(dialog);
    return result;
}

} // namespace

gdi::HFONT createDialogFont(const DialogFont& font) {
    const std::string face = platform::fromWide(font.face, platform::kCodePageUtf8);
    return gdi::CreateFontA(-gdi::MulDiv(font.pointSize, kScreenDpi, 72), 0, 0, 0,
                            font.weight ? font.weight : gdi::FW_NORMAL, font.italic, 0, 0,
                            gdi::DEFAULT_CHARSET, 0, 0, 0, 0, face.c_str());
}

HWND CreateDialogIndirectParamW(HINSTANCE, const void* dialogTemplate, size_t size, HWND parent,
                                DLGPROC procedure, LPARAM param) {
    return makeDialog(dialogTemplate, size, parent, procedure, param, true);
}

INT_PTR DialogBoxIndirectParamA(HINSTANCE, const void* dialogTemplate, size_t size, HWND parent,
                                DLGPROC procedure, LPARAM param) {
    return runModal(dialogTemplate, size, parent, procedure, param, false);
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE, const void* dialogTemplate, size_t size, HWND parent,
                                DLGPROC procedure, LPARAM param) {
    return runModal(dialogTemplate, size, parent, procedure, param, true);
}

bool EndDialog(HWND handle, INT_PTR result) {
    Window* dialog = findWindow(handle);
    if (!dialog || dialog->kind != WindowKind::Dialog) return false;
    dialog->ended = true;
    dialog->result = result;
    return true;
}

void SetModalScript(ModalScript script) {
    modalScript() = std::move(script);
}

bool GetDialogFont(HWND handle, DialogFont* font) {
    const Window* dialog = findWindow(handle);
    if (!dialog || dialog->kind != WindowKind::Dialog || !font) return false;
    *font = dialog->font;
    return true;
}

bool MapDialogRect(HWND handle, gdi::RECT* rect) {
    const Window* dialog = findWindow(handle);
    if (!dialog || dialog->kind != WindowKind::Dialog || !rect) return false;
    *rect = {gdi::MulDiv(rect->left, dialog->font.baseX, 4),
             gdi::MulDiv(rect->top, dialog->font.baseY, 8),
             gdi::MulDiv(rect->right, dialog->font.baseX, 4),
             gdi::MulDiv(rect->bottom, dialog->font.baseY, 8)};
    return true;
}

} // namespace velkora::win
