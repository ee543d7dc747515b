// Fields shown in and read from the controls of a dialog, and from and to
// texts of table rows.
#include "gw/gwdlgField.h"

#include "PLib/Report.h"

#include "velkora/WindowModel.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace velkora;
using namespace velkora::gwdlg;
using namespace velkora::win;

namespace {

// Characters of a control's text that are looked at.
constexpr int READ_TEXT = 256;

// Looks up the dialog item whose ID is the field's control number. A missing item is reported as a
// warning and null is returned, which callers turn into GWDLG_NO_CONTROL.
HWND controlOf(HWND dialog, const Field& f) {
    const HWND control = GetDlgItem(dialog, f.control);
    if (!control) VK_WARN(0, SOURCE, "Cannot find field %hd !!", static_cast<short>(f.control));
    return control;
}

// The most characters a control accepts for the field.
WPARAM inputLimit(const Field& f) {
    // Plain and memo texts ('s', 'm') keep one byte of their size for the terminator, so a field
    // of size 21 lets the control take 20 characters. Every other type passes its size unchanged.
    return static_cast<WPARAM>(f.type == 's' || f.type == 'm' ? f.size - 1 : f.size);
}

// Writes the variable of the field's current row into its control. Buttons get a check state from
// the variable's first byte; all other types get shownText. Returns 0, or GWDLG_NO_CONTROL or
// GWDLG_REJECTED when the control or the row is missing.
int showField(HWND dialog, const Field& f) {
    const HWND control = controlOf(dialog, f);
    if (!control) return GWDLG_NO_CONTROL;
    const void* value = currentAddress(f);
    if (!value) return GWDLG_REJECTED;
    if (isButton(f.type)) {
        SendMessageA(control, BM_SETCHECK, *static_cast<const char*>(value) ? BST_CHECKED : 0, 0);
        return 0;
    }
    SetWindowTextA(control, shownText(f, value).c_str());
    // The input limit is sent for every non-button type, numbers and dates included, and bounds
    // what the user may type afterwards.
    SendMessageA(control, EM_LIMITTEXT, inputLimit(f), 0);
    return 0;
}

std::string controlText(HWND control, const Field& f) {
    // A memo may hold more than READ_TEXT characters, so it reads up to its own size. For example,
    // a memo of size 1000 reads 1000 characters, while one of size 100 still reads 256.
    const int room = isMemo(f.type) ? std::max<int>(f.size, READ_TEXT) : READ_TEXT;
    // The extra byte is for the terminator GetWindowTextA writes; the string is then shrunk to the
    // character count it reports.
    std::string text(static_cast<size_t>(room) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(control, text.data(), room + 1)));
    return text;
}

// Reads one control back into the current row's variable. Returns 1 when the variable changed, 0
// when not, or a negative code. Any change also sets the descriptor's modified flag.
int readField(HWND dialog, GWDLG* d, Field& f) {
    const HWND control = controlOf(dialog, f);
    if (!control) return GWDLG_NO_CONTROL;
    void* value = currentAddress(f);
    if (!value) return GWDLG_REJECTED;
    // Shortened memos ('M') show only a preview, so their text is never read back.
    if (f.type == 'M') return 0;
    if (isButton(f.type)) {
        // Only BST_CHECKED counts as set; any other state stores 0.
        const char checked = SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED;
        const bool changed = *static_cast<char*>(value) != checked;
        *static_cast<char*>(value) = checked;
        if (changed) d->modified = 1;
        return changed;
    }
    // A refused text leaves the variable as it was. When warnings are on, focus moves to the
    // control so the user can correct it.
    if (!readText(f, value, controlText(control, f), d->warningLevel != 0)) {
        if (d->warningLevel) SetFocus(control);
        return GWDLG_REJECTED;
    }
    // A change is detected from the edit control's modify flag, not by comparing values. The flag
    // is cleared so the next read reports only later edits.
    const bool changed = SendMessageA(control, EM_GETMODIFY, 0, 0) != 0;
    if (changed) {
        d->modified = 1;
        SendMessageA(control, EM_SETMODIFY, 0, 0);
    }
    return changed;
}

} // namespace

// Shows one field found by control number; an unknown number gives GWDLG_NO_CONTROL after
// findField's warning.
int gwdlg_setfield(HWND dialog, GWDLG* d, short control) {
    const Field* f = findField(d, control);
    return f ? showField(dialog, *f) : GWDLG_NO_CONTROL;
}

void gwdlg_setfields(HWND dialog, GWDLG* d) {
    if (!d) return;
    // Only fields numbered below GWDLG_SHOWN_LIMIT are shown, and a failure on one field does not
    // stop the others.
    for (const Field& f : d->fields)
        if (f.control < GWDLG_SHOWN_LIMIT) showField(dialog, f);
}

int gwdlg_getfield(HWND dialog, GWDLG* d, short control) {
    Field* f = findField(d, control);
    return f ? readField(dialog, d, *f) : GWDLG_NO_CONTROL;
}

// Reads every field numbered below GWDLG_READ_LIMIT and returns 0, or the first negative result.
// Whether any field changed is not returned; it shows only in d->modified.
int gwdlg_getfields(HWND dialog, GWDLG* d) {
    if (!d) return GWDLG_NO_CONTROL;
    for (Field& f : d->fields) {
        // Reading stops at the first refused field, so the fields after it are left unread.
        if (f.control >= GWDLG_READ_LIMIT) continue;
        if (const int result = readField(dialog, d, f); result < 0) return result;
    }
    return 0;
}

// Empties the shown controls without touching any variable: buttons are unchecked, and all others
// get an empty text.
void gwdlg_clrdialog(HWND dialog, GWDLG* d) {
    if (!d) return;
    for (const Field& f : d->fields) {
        if (f.control >= GWDLG_SHOWN_LIMIT) continue;
        const HWND control = controlOf(dialog, f);
        if (isButton(f.type))
            SendMessageA(control, BM_SETCHECK, BST_UNCHECKED, 0);
        else
            SetWindowTextA(control, "");
    }
}

// Copies one row's listing text into out, cut to outSize-1 characters and terminated, and returns
// the count. For example, "Helsinki" with outSize 5 gives "Hels" and returns 4. A null out or an
// outSize below 1 returns 0 without writing.
int gwdlg_getfieldtobuf(const GWDLG* d, short control, int row, char* out, int outSize) {
    const Field* f = findField(d, control);
    if (!f) return GWDLG_NO_CONTROL;
    if (!out || outSize < 1) return 0;
    if (row < 0)
        return VK_FAIL(GWDLG_REJECTED, SOURCE, "gwdlg: field %d has no row %d", control, row);
    // The row is the one given by the caller, not the field's row counter.
    const std::string text = listedText(*f, rowAddress(*f, row));
    const size_t n = std::min(text.size(), static_cast<size_t>(outSize - 1));
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<int>(n);
}

// Reads text into one row's variable and returns 1 when its bytes changed, 0 when not, or
// GWDLG_REJECTED when readText refuses. A null text is read as empty, and the window handle is not
// used.
int gwdlg_getfieldfrombuf(HWND, GWDLG* d, short control, int row, const char* text) {
    const Field* f = findField(d, control);
    if (!f) return GWDLG_NO_CONTROL;
    if (row < 0)
        return VK_FAIL(GWDLG_REJECTED, SOURCE, "gwdlg: field %d has no row %d", control, row);
    void* value = rowAddress(*f, row);
    // readText writes up to size characters plus a terminator for 'z' texts, so the snapshot
    // covers one more byte to catch a change there.
    const size_t size = static_cast<size_t>(dataSize(*f)) + (f->type == 'z');
    const std::string before(static_cast<const char*>(value), size);
    if (!readText(*f, value, text ? text : "", d->warningLevel != 0)) return GWDLG_REJECTED;
    return before.compare(0, size, static_cast<const char*>(value), size) != 0;
}
