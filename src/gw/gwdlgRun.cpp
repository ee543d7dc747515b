// Running a descriptor's dialog and its filter dialog, and placing dialogs.
#include "gw/gwdlgField.h"

#include "PLib/Report.h"

#include "velkora/GdiBasicTypes.h"

#include "velkora/WindowModel.h"

#include <string>
#include <string_view>
#include <vector>

using namespace velkora;
using namespace velkora::gwdlg;
using namespace velkora::win;

namespace {

// The template resource numbered `number`, or null after a report.
const void* findTemplate(HINSTANCE module, short number, size_t* size) {
    // Numbered resources are looked up by the name "#n"; for example, template 120 is "#120".
    const std::string name = "#" + std::to_string(number);
    // Searches the dialog resource type, and size receives the template's byte count.
    const void* data = FindResourceData(module, MAKEINTRESOURCEA(RT_DIALOG_ID), name.c_str(), size);
    // The report's return value is dropped; the caller sees only the null.
    if (!data) VK_FAIL(0, SOURCE, "gwdlg: no dialog template %d", number);
    return data;
}

// These are the types a plain typed text matches as a substring: texts, single characters and
// memos.
bool isText(char type) {
    return type == 's' || type == 'S' || type == 'z' || type == 'c' || isMemo(type);
}

// Sets the filter of one field from what the user typed.
int setFilterFromText(GWDLG* d, const Field& f, std::string_view text) {
    // Leading blanks are dropped, so " >=5" reads as ">=5". A text left empty clears this field's
    // filter.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (text.empty()) return gwdlg_setfilter(d, f.control, GWDLG_FILTER_NONE, nullptr, nullptr);
    // The two-character operators are listed first, so ">=5" is not taken as ">" with the text
    // "=5".
    static constexpr struct {
        std::string_view symbol;
        uint8_t op;
    } OPERATORS[] = {{">=", GWDLG_FILTER_GE}, {"<=", GWDLG_FILTER_LE}, {"<>", GWDLG_FILTER_NE},
                     {">", GWDLG_FILTER_GT},  {"<", GWDLG_FILTER_LT},  {"=", GWDLG_FILTER_EQ}};
    for (const auto& o : OPERATORS)
        if (text.starts_with(o.symbol))
            return gwdlg_setfilter(d, f.control, o.op,
                                   std::string(text.substr(o.symbol.size())).c_str(), nullptr);
    // "a..b" sets an inclusive range, for example "10..20". Operators are checked first, so
    // ">1..2" is a GT with the text "1..2".
    if (const size_t dots = text.find(".."); dots != std::string_view::npos)
        return gwdlg_setfilter(d, f.control, GWDLG_FILTER_RANGE,
                               std::string(text.substr(0, dots)).c_str(),
                               std::string(text.substr(dots + 2)).c_str());
    // Without an operator, text-like fields get a substring match and all others an equality test.
    return gwdlg_setfilter(d, f.control, isText(f.type) ? GWDLG_FILTER_MATCH : GWDLG_FILTER_EQ,
                           std::string(text).c_str(), nullptr);
}

// The descriptor of the filter dialog being run, and its filter before.
struct FilterRun {
    // The descriptor whose filter the dialog edits.
    GWDLG* d = nullptr;
    // A copy of the field records taken before the dialog, put back on Cancel or on a refused
    // entry.
    std::vector<Field> fields;
    // The descriptor's filterActive flag before the dialog.
    uint8_t active = 0;
};
// The run of the innermost filter dialog. filterProcedure reads it from here because the dialog is
// started with a zero parameter.
FilterRun*& currentFilterRun() {
    static FilterRun* run = nullptr;
    return run;
}

// Puts back the whole field records from the copy, then the active flag.
void restoreFilter(const FilterRun& run) {
    run.d->fields = run.fields;
    run.d->filterActive = run.active;
}

std::string controlText(HWND control) {
    // The reported length plus one byte for the terminator; the string is then resized to what
    // GetWindowTextA copied.
    std::string text(static_cast<size_t>(SendMessageA(control, WM_GETTEXTLENGTH, 0, 0)) + 1, '\0');
    text.resize(
        static_cast<size_t>(GetWindowTextA(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

// Clears all filters, then sets one for each filter field from its control's text. At the first
// refused text it focuses that control and returns false; fields without a control are skipped.
bool takeFilter(HWND dialog, const FilterRun& run) {
    gwdlg_resetfilter(run.d);
    // The loop walks the copy taken when the dialog started, not the descriptor's own records.
    for (const Field& f : run.fields) {
        if (!f.filterField) continue;
        const HWND control = GetDlgItem(dialog, f.control);
        if (!control) continue;
        if (setFilterFromText(run.d, f, controlText(control)) != 0) {
            SetFocus(control);
            return false;
        }
    }
    return true;
}

// Acts only on WM_COMMAND OK and Cancel; other messages return 0. An OK with a refused entry
// restores the old filters and keeps the dialog open. Cancel restores them and closes. A good OK
// closes with the new filters.
INT_PTR filterProcedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM) {
    FilterRun* run = currentFilterRun();
    if (message != WM_COMMAND || !run) return 0;
    const INT_PTR command = LOWORD(wParam);
    if (command == IDOK && !takeFilter(dialog, *run)) {
        restoreFilter(*run);
        return 1;
    }
    if (command == IDCANCEL) restoreFilter(*run);
    if (command == IDOK || command == IDCANCEL) {
        EndDialog(dialog, command);
        return 1;
    }
    return 0;
}

bool moveTo(HWND dialog, int x, int y) {
    return SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE);
}

gdi::RECT windowRect(HWND window) {
    gdi::RECT r;
    GetWindowRect(window, &r);
    return r;
}

} // namespace

// Finds the descriptor's dialog template and runs it with the descriptor as the dialog's
// parameter. Returns -1 when the descriptor or template is missing, otherwise the dialog's result.
INT_PTR gwdlg_run(GWDLG* d, HINSTANCE module, HWND parent, DLGPROC procedure) {
    if (!d) return VK_FAIL(-1, SOURCE, "gwdlg_run: no descriptor");
    size_t size = 0;
    const void* data = findTemplate(module, d->dialogTemplate, &size);
    if (!data) return -1;
    return DialogBoxIndirectParamA(module, data, size, parent, procedure,
                                   reinterpret_cast<LPARAM>(d));
}

INT_PTR gwdlg_runfilterdlg(HWND parent, HINSTANCE module, GWDLG* d) {
    if (!d) return VK_FAIL(-1, SOURCE, "gwdlg_runfilterdlg: no descriptor");
    // A descriptor without a filter template returns 2 and shows nothing.
    if (d->filterTemplate == 0) return 2;
    size_t size = 0;
    const void* data = findTemplate(module, d->filterTemplate, &size);
    if (!data) return -1;
    // Saves the fields and the active flag before the dialog can change them.
    FilterRun run{d, d->fields, d->filterActive};
    // The outer run is saved and put back, so a filter dialog opened inside another finds its own
    // run while it is open and the outer run afterwards.
    FilterRun* outer = currentFilterRun();
    currentFilterRun() = &run;
    const INT_PTR result = DialogBoxIndirectParamA(module, data, size, parent, filterProcedure, 0);
    currentFilterRun() = outer;
    return result;
}

// Puts the dialog's top-left corner at the cursor and keeps its size.
bool gwdlgtocursor(HWND dialog) {
    gdi::POINT cursor;
    GetCursorPos(&cursor);
    return moveTo(dialog, cursor.x, cursor.y);
}

bool gwdlg_center_to_cursor(HWND dialog) {
    gdi::POINT cursor;
    GetCursorPos(&cursor);
    const gdi::RECT r = windowRect(dialog);
    // With the cursor at (500,400), a dialog 200 wide and 100 high moves to (400,350).
    return moveTo(dialog, cursor.x - (r.right - r.left) / 2, cursor.y - (r.bottom - r.top) / 2);
}

bool gwdlg_center_of_owner(HWND dialog) {
    const HWND owner = GetWindow(dialog, GW_OWNER);
    if (!owner) return false;
    const gdi::RECT o = windowRect(owner);
    const gdi::RECT r = windowRect(dialog);
    // Centres the dialog on the owner's window. For example, an owner spanning 0..800 and a dialog
    // 200 wide give left (0+800-200)/2 = 300. Returns false when there is no owner.
    return moveTo(dialog, (o.left + o.right - (r.right - r.left)) / 2,
                  (o.top + o.bottom - (r.bottom - r.top)) / 2);
}
