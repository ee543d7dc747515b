// Dialogs of a descriptor run modally from template resources, with the
// modal script typing for the user.
#include "velkora/DialogFields.h"
#include "velkora/DynDialog.h"
#include "velkora/WindowModel.h"

#include "velkora/GdiBasicTypes.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using namespace velkora::win;

// Template numbers for the form and filter dialogs, and the control IDs of their two edit fields.
constexpr short FORM = 7;
constexpr short FILTER = 8;
constexpr short SIZE_FIELD = 11;
constexpr short NAME_FIELD = 12;

// A module holding template `number` with the two edit controls and OK.
void addTemplate(HINSTANCE module, short number) {
    // Each call builds a 160 x 80 captioned popup template; the EDITTEXT and DEFPUSHBUTTON calls
    // that follow add its controls, so dyndlgsize is read only after them.
    void* block = createdyndlg(WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 3, 0, 0, 160, 80, nullptr, 0,
                               nullptr, 0, "Form", "MS Shell Dlg", 8);
    EDITTEXT(SIZE_FIELD, 10, 10, 60, 12, 0);
    EDITTEXT(NAME_FIELD, 10, 30, 60, 12, 0);
    DEFPUSHBUTTON("OK", static_cast<uint16_t>(IDOK), 10, 50, 40, 14, 0);
    // Named as a numbered resource: FORM gives "#7".
    const std::string name = "#" + std::to_string(number);
    AddResource(module, MAKEINTRESOURCEA(RT_DIALOG_ID), name.c_str(), block,
                static_cast<size_t>(dyndlgsize()));
    freedyndlg(block);
}

struct Values {
    int16_t size = 100;
    char name[16] = "Grille";
};

class DialogFieldsRun : public ::testing::Test {
protected:
    void SetUp() override {
        module = CreateResourceModule();
        addTemplate(module, FORM);
        addTemplate(module, FILTER);
        // Room for four fields; the form is template FORM and the filter dialog is template
        // FILTER, both added to the module just above.
        d = gwdlg_init(4, FORM, 0, FILTER, 0);
        // The control ID is given negated, yet the script still finds the field under SIZE_FIELD;
        // its 0..999 range is what refuses 5000 below.
        gwdlg_shozfield(d, -SIZE_FIELD, 4, 0, 999, &values.size, "Size");
        gwdlg_strfield(d, -NAME_FIELD, 16, values.name, "Name");
    }
    void TearDown() override {
        SetModalScript({});
        gwdlg_release(d);
        FreeResourceModule(module);
    }
    static void type(HWND dialog, short control, const wchar_t* text) {
        TypeText(GetDlgItem(dialog, control), text);
    }

    velkora::test::LogCapture log;
    HINSTANCE module = nullptr;
    GWDLG* d = nullptr;
    Values values;
};

// Set on WM_INITDIALOG from the lParam that gwdlg_run passes, so that WM_COMMAND reaches the same
// descriptor.
GWDLG* running = nullptr;

INT_PTR formProcedure(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        running = reinterpret_cast<GWDLG*>(lParam);
        gwdlg_setfields(dialog, running);
        return 1;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
        // A nonzero result means a field refused its entry, so the dialog stays open for another
        // try.
        if (gwdlg_getfields(dialog, running) == 0) EndDialog(dialog, IDOK);
        return 1;
    }
    return 0;
}

TEST_F(DialogFieldsRun, FormShowsReadsAndStaysOpenOnAWrongEntry) {
    int presses = 0;
    SetModalScript([&](HWND dialog) {
        EXPECT_EQ(WindowText(GetDlgItem(dialog, SIZE_FIELD)), L"100");
        // 5000 lies above the field's 0..999 range, so this OK is refused.
        type(dialog, SIZE_FIELD, L"5000");
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        ++presses;
        EXPECT_TRUE(IsWindow(dialog)); // refused: still open
        type(dialog, SIZE_FIELD, L"250");
        type(dialog, NAME_FIELD, L"Valve");
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(gwdlg_run(d, module, nullptr, formProcedure), IDOK);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(values.size, 250);
    EXPECT_STREQ(values.name, "Valve");
    // Both variables changed, so the descriptor is marked modified.
    EXPECT_EQ(gwdlg_getmodify(d), 1);

    // Template 99 is not in the module, so running it fails with -1; with no filter template the
    // filter dialog returns 2.
    GWDLG* none = gwdlg_init(1, 99, 0, 0, 0);
    EXPECT_EQ(gwdlg_run(none, module, nullptr, formProcedure), -1);
    EXPECT_EQ(gwdlg_runfilterdlg(nullptr, module, none), 2);
    gwdlg_release(none);
}

TEST_F(DialogFieldsRun, FilterDialogTurnsTextsIntoFilters) {
    SetModalScript([&](HWND dialog) {
        // In the filter dialog, 100..200 becomes a range on Size and gri a match on Name that
        // "Grille" passes despite its capital.
        type(dialog, SIZE_FIELD, L"100..200");
        type(dialog, NAME_FIELD, L"gri");
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    });
    EXPECT_EQ(gwdlg_runfilterdlg(nullptr, module, d), IDOK);
    EXPECT_EQ(gwdlg_filteractive(d), 1);
    EXPECT_EQ(gwdlg_filterok(d), 1);
    // 201 leaves the range; then a size of 150 passes but "Valve" fails the name match.
    values.size = 201;
    EXPECT_EQ(gwdlg_filterok(d), 0);
    values.size = 150;
    std::strcpy(values.name, "Valve");
    EXPECT_EQ(gwdlg_filterok(d), 0);

    // A refused value keeps the dialog open; Cancel keeps the filter as it was.
    SetModalScript([&](HWND dialog) {
        // Not a number, so OK is refused and focus goes back to the field; the script ends with
        // the dialog still open, which runfilterdlg reports as IDCANCEL.
        type(dialog, SIZE_FIELD, L">=abc");
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(IsWindow(dialog));
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, SIZE_FIELD));
    });
    EXPECT_EQ(gwdlg_runfilterdlg(nullptr, module, d), IDCANCEL);
    std::strcpy(values.name, "Grille");
    // The earlier filter still holds: 150 with "Grille" passes and 201 does not.
    EXPECT_EQ(gwdlg_filterok(d), 1);
    values.size = 201;
    EXPECT_EQ(gwdlg_filterok(d), 0);
}

TEST_F(DialogFieldsRun, DialogsArePlacedAtTheCursorOrOverTheirOwner) {
    const HWND owner =
        CreateWindowExA(0, "Frame", "", 0, 100, 100, 400, 300, nullptr, nullptr, nullptr, nullptr);
    const HWND dialog =
        CreateWindowExA(0, "Frame", "", 0, 0, 0, 100, 50, owner, nullptr, nullptr, nullptr);
    velkora::gdi::RECT r;
    SetCursorPos(500, 400);
    // The top left goes to the cursor: 100 x 50 at (500, 400).
    EXPECT_TRUE(gwdlgtocursor(dialog));
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r, (velkora::gdi::RECT{500, 400, 600, 450}));
    // Centred on the cursor: 500 - 50 = 450 and 400 - 25 = 375.
    EXPECT_TRUE(gwdlg_center_to_cursor(dialog));
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r, (velkora::gdi::RECT{450, 375, 550, 425}));
    // Centred on the owner's 100..500 by 100..400 rectangle, whose centre (300, 250) gives 250,
    // 225.
    EXPECT_TRUE(gwdlg_center_of_owner(dialog));
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r, (velkora::gdi::RECT{250, 225, 350, 275}));
    // A window without an owner cannot be centred on one.
    EXPECT_FALSE(gwdlg_center_of_owner(owner));
    DestroyWindow(owner);
}

} // namespace
