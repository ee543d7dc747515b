#include "SampleDialog.h"

#include "velkora/CodePages.h"
#include "velkora/ControlTexts.h"
#include "velkora/DynDialog.h"
#include "velkora/TextAPI.h"
#include "velkora/WindowModel.h"

namespace velkora::cli {
namespace {

using namespace velkora::win;

enum : uint16_t {
    kContents = 10,
    kDiagrams,
    kSound,
    kThrow,
    kPaper,
    kA4,
    kA3,
    kA5,
    kProjectLabel,
    kProject,
    kLanguageLabel,
    kLanguage,
    kRoomsLabel,
    kRooms,
    kHelp,
};

const TEXTTABLEW kTexts[] = {
    {0, 105},        {kContents, 501}, {kDiagrams, 502},      {kSound, 503},
    {kThrow, 504},   {kPaper, 505},    {kProjectLabel, 506},  {kRoomsLabel, 507},
    {IDOK, 508},     {IDCANCEL, 509},  {kLanguageLabel, 510}, {kHelp, 111},
    {0, 0, nullptr},
};
const TEXTTABLEW kToolTips[] = {{kDiagrams, 511}, {IDCANCEL, 512}, {0, 0, nullptr}};

// The languages offered, in the order of the sample table's list.
constexpr int16_t kLanguages[] = {1512, 1511, 1518, 1528, 1542, 1537};

// The dialog's font: the Windows dialog font, or a Japanese one for Japanese.
const char* fontFor(int16_t language) {
    return language == 1537 ? "IPAGothic" : "MS Sans Serif";
}

// A radio button of the paper sizes; the first one starts their group (the
// shortcuts start a group with every control).
void radioButton(const char* text, uint16_t id, uint16_t y, bool first) {
    adddyncontrol(BS_AUTORADIOBUTTON | WS_TABSTOP | WS_CHILD | WS_VISIBLE | (first ? WS_GROUP : 0),
                  0, 191, y, 76, 10, id, nullptr, 0x80, text, 0);
}

void* buildTemplate(int16_t language) {
    constexpr uint32_t kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    void* block = createdyndlg(kStyle, 0, 21, 0, 0, 280, 178, nullptr, 0, nullptr, 0, "Print",
                               fontFor(language), 8);
    if (!block) return nullptr;
    GROUPBOX("Contents", kContents, 7, 7, 170, 58, 0);
    AUTOCHECKBOX("Diagrams", kDiagrams, 14, 20, 158, 10, 0);
    AUTOCHECKBOX("Sound", kSound, 14, 34, 158, 10, 0);
    AUTOCHECKBOX("Throw", kThrow, 14, 48, 158, 10, 0);
    GROUPBOX("Paper", kPaper, 184, 7, 89, 58, 0);
    radioButton("A4", kA4, 20, true);
    radioButton("A3", kA3, 34, false);
    radioButton("A5", kA5, 48, false);
    LTEXT("Project", kProjectLabel, 7, 75, 62, 8, 0);
    EDITTEXT(kProject, 72, 72, 201, 13, 0);
    LTEXT("Language", kLanguageLabel, 7, 93, 62, 8, 0);
    COMBOBOX(kLanguage, 72, 90, 100, 80, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP);
    LTEXT("Rooms", kRoomsLabel, 7, 111, 62, 8, 0);
    CONTROL("", kRooms, "ListBox", LBS_NOTIFY | WS_VSCROLL | WS_TABSTOP, 72, 108, 201, 42);
    DEFPUSHBUTTON("Print", IDOK, 111, 157, 50, 14, 0);
    PUSHBUTTON("Cancel", IDCANCEL, 167, 157, 50, 14, 0);
    PUSHBUTTON("Help", kHelp, 223, 157, 50, 14, 0);
    return block;
}

std::wstring wide(const std::string& utf8) {
    return toWide(utf8, kCodePageUtf8);
}

INT_PTR procedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam) {
    static const SampleDialogInput* input = nullptr;
    if (message == WM_INITDIALOG) input = reinterpret_cast<const SampleDialogInput*>(lParam);
    if (!input) return 0;
    ToolTip_HandleMsgW(dialog, message, wParam, lParam, input->texts, kToolTips);
    if (message != WM_INITDIALOG) return 0;
    TextAPI_DialogTextsW(input->texts, dialog, kTexts);
    SetWindowTextW(GetDlgItem(dialog, kProject), wide(input->project).c_str());
    for (const int16_t language : kLanguages) {
        const wchar_t* name = TextAPI_StrLngW(input->texts, language, 0);
        const LRESULT at = SendDlgItemMessageW(dialog, kLanguage, CB_ADDSTRING, 0,
                                               reinterpret_cast<LPARAM>(name ? name : L"?"));
        if (language == input->language)
            SendDlgItemMessageW(dialog, kLanguage, CB_SETCURSEL, at, 0);
    }
    for (const std::string& room : input->rooms)
        SendDlgItemMessageW(dialog, kRooms, LB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(wide(room).c_str()));
    SendDlgItemMessageW(dialog, kRooms, LB_SETCURSEL, 0, 0);
    for (const uint16_t id : {kDiagrams, kSound, kA4})
        SendDlgItemMessageW(dialog, id, BM_SETCHECK, BST_CHECKED, 0);
    return 1;
}

} // namespace

HWND createSampleDialog(const SampleDialogInput& input) {
    void* block = buildTemplate(input.language);
    if (!block) return nullptr;
    const HWND dialog = CreateDialogIndirectParamW(nullptr, block, DYNDLG_BLOCKSIZE, nullptr,
                                                   procedure, reinterpret_cast<LPARAM>(&input));
    freedyndlg(block);
    return dialog;
}

} // namespace velkora::cli
