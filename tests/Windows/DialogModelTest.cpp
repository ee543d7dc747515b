// Dialogs of the window system made from templates that an independent
// resource compiler wrote (plain and extended form), run modally against a
// script, with tooltips; compiled resource files read and refused.
#include "velkora/WindowModel.h"

#include "support/LogCapture.h"
#include "support/ResourceCompiler.h"
#include "velkora/GdiBasicTypes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

using namespace velkora::win;
using velkora::gdi::RECT;
using velkora::test::LogCapture;
using velkora::test::ResourceCompiler;

namespace {

// Three dialog templates the tests share. Dialog 10 is in plain form with a checkbox 101, an edit
// 102 and the buttons 1 and 2. Dialog 20 is in extended form with a bold italic font, a static of
// ID -1, a control named by its class string with ID 3000, and an edit whose ID 70000 does not fit
// 16 bits. The third is empty and known only by the name DLGNAME.
constexpr const char* kScript = R"(LANGUAGE 0, 0
10 DIALOG 10, 20, 160, 90
STYLE 0x80C800C0
CAPTION "Plain"
FONT 9, "Arial"
BEGIN
  AUTOCHECKBOX "&Diagrams", 101, 7, 7, 80, 10
  EDITTEXT 102, 7, 20, 80, 12
  DEFPUSHBUTTON "OK", 1, 103, 70, 50, 14
  PUSHBUTTON "Cancel", 2, 7, 70, 50, 14
END

20 DIALOGEX 0, 0, 120, 60
STYLE 0x80C800C8
CAPTION "Größe"
FONT 8, "Tahoma", 700, 1, 0
BEGIN
  LTEXT "Name", -1, 7, 7, 40, 8
  CONTROL "", 3000, "msctls_trackbar32", 0x50010000, 7, 20, 100, 15, 0x200, 77
  EDITTEXT 70000, 7, 40, 100, 12
END

DLGNAME DIALOG 0, 0, 50, 20
BEGIN
END
)";

// The resources of kScript, compiled once for the whole suite.
class Dialogs : public ::testing::Test {
protected:
    // The compiler returns the path of the compiled file, or an empty string with its message in
    // error(). The loaded module is then shared through the static member by every test in the
    // suite.
    static void SetUpTestSuite() {
        ResourceCompiler compiler;
        const std::string res = compiler.compile(kScript);
        ASSERT_FALSE(res.empty()) << compiler.error();
        module = LoadResourceFile(res.c_str());
        ASSERT_NE(module, nullptr);
    }
    // Frees the shared module after the last test; pointers into its resources are no longer valid
    // from then on.
    static void TearDownTestSuite() { FreeResourceModule(module); }
    // Clears the modal script so that a script set by one test never answers the dialogs of the
    // next.
    void TearDown() override { SetModalScript({}); }

    // Looks a dialog up by its number and returns its bytes with their count; the dialog functions
    // take the size alongside the pointer so that they can refuse a template that is cut short.
    static std::pair<const void*, size_t> dialog(uint16_t id) {
        size_t size = 0;
        const void* data =
            FindResourceData(module, MAKEINTRESOURCEA(RT_DIALOG_ID), MAKEINTRESOURCEA(id), &size);
        return {data, size};
    }

    static HINSTANCE module;
};
HINSTANCE Dialogs::module = nullptr;

// A dialog procedure that ends the dialog with the command's ID, and counts
// the messages it is sent.
int initCount = 0;
// Ends the dialog with IDOK or IDCANCEL as its result when either command arrives, and returns 0
// for every message. initCount is global, so each test that reads it must reset it first.
INT_PTR endOnCommand(HWND dialog, unsigned message, WPARAM wParam, LPARAM) {
    if (message == WM_INITDIALOG) ++initCount;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
        EndDialog(dialog, LOWORD(wParam));
    return 0;
}

// A resource can be named three ways: by a number, by "#" followed by the number, or by a name
// compared without case, so "dlgName" finds DLGNAME. An unknown number, or the right number under
// another resource type, finds nothing.
TEST_F(Dialogs, ResourcesAreFoundByNumberAndByName) {
    EXPECT_NE(dialog(10).first, nullptr);
    EXPECT_NE(FindResourceData(module, MAKEINTRESOURCEA(RT_DIALOG_ID), "#20", nullptr), nullptr);
    EXPECT_NE(FindResourceData(module, MAKEINTRESOURCEA(RT_DIALOG_ID), "dlgName", nullptr),
              nullptr);
    EXPECT_EQ(FindResourceData(module, MAKEINTRESOURCEA(RT_DIALOG_ID), "#11", nullptr), nullptr);
    EXPECT_EQ(FindResourceData(module, MAKEINTRESOURCEA(6), "#10", nullptr), nullptr);

    // A module built in memory. After FreeResourceModule its handle is stale, and a lookup through
    // it gives null rather than the freed bytes.
    const HINSTANCE own = CreateResourceModule();
    const char bytes[] = "abc";
    ASSERT_TRUE(AddResource(own, "TEXT", "greeting", bytes, 3));
    size_t size = 0;
    const void* found = FindResourceData(own, "text", "GREETING", &size); // names ignore case
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::string(static_cast<const char*>(found), size), "abc");
    FreeResourceModule(own);
    EXPECT_EQ(FindResourceData(own, "TEXT", "greeting", nullptr), nullptr);
}

// Template coordinates are dialog units, scaled by the font's base units. MapDialogRect does that
// scaling, so every position is compared only after mapping.
TEST_F(Dialogs, PlainTemplatesGiveTheirControlsInDialogUnitsOfTheirFont) {
    const auto [data, size] = dialog(10);
    const HWND d = CreateDialogIndirectParamW(module, data, size, nullptr, nullptr, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(WindowText(d), L"Plain");
    DialogFont font;
    ASSERT_TRUE(GetDialogFont(d, &font));
    EXPECT_EQ(font.face, L"Arial");
    EXPECT_EQ(font.pointSize, 9);
    EXPECT_GT(font.baseX, 4);
    EXPECT_GT(font.baseY, 10);

    const HWND check = GetDlgItem(d, 101);
    wchar_t cls[16];
    GetClassNameW(check, cls, 16);
    EXPECT_STREQ(cls, L"Button");
    EXPECT_EQ(WindowText(check), L"&Diagrams");
    EXPECT_EQ(GetWindowStyle(check) & BS_TYPEMASK, BS_AUTOCHECKBOX);
    // The edit 102 in dialog units: left 7 and top 20, with its width 80 and height 12 added to
    // give right 87 and bottom 32.
    RECT expected{7, 20, 87, 32};
    MapDialogRect(d, &expected);
    RECT actual;
    GetWindowRect(GetDlgItem(d, 102), &actual);
    // The window rectangle is in screen coordinates; mapping its corner into the dialog's client
    // area gives back the position the template set.
    velkora::gdi::POINT corner{actual.left, actual.top};
    MapWindowPoints(nullptr, d, &corner, 1);
    EXPECT_EQ(corner.x, expected.left);
    EXPECT_EQ(corner.y, expected.top);
    EXPECT_EQ(actual.right - actual.left, expected.right - expected.left);

    // The client area is the template's size; frame and caption come around it.
    RECT client;
    GetClientRect(d, &client);
    RECT size160{0, 0, 160, 90};
    MapDialogRect(d, &size160);
    EXPECT_EQ(client, size160);
    DestroyWindow(d);
}

TEST_F(Dialogs, ExtendedTemplatesKeepWeightItalicsLongIdsAndNamedClasses) {
    const auto [data, size] = dialog(20);
    const HWND d = CreateDialogIndirectParamW(module, data, size, nullptr, nullptr, 0);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(WindowText(d), L"Größe");
    DialogFont font;
    GetDialogFont(d, &font);
    EXPECT_EQ(font.face, L"Tahoma");
    EXPECT_EQ(font.weight, 700);
    EXPECT_TRUE(font.italic);
    const HWND bar = GetDlgItem(d, 3000);
    ASSERT_NE(bar, nullptr);
    wchar_t cls[32];
    GetClassNameW(bar, cls, 32);
    EXPECT_STREQ(cls, L"MSCTLS_TRACKBAR32");        // the compiler writes class names in capitals
    EXPECT_EQ(GetDlgCtrlID(GetDlgItem(d, -1)), -1); // the static of ID -1, 32 bits here
    EXPECT_EQ(GetDlgCtrlID(GetDlgItem(d, 70000)), 70000); // IDs beyond 16 bits stay whole
    // 70000 less 65536 is 4464, the ID that a cut to 16 bits would leave. Finding nothing there
    // shows the ID was not cut.
    EXPECT_EQ(GetDlgItem(d, 70000 - 65536), nullptr);
    DestroyWindow(d);
}

// The script acts as the user while the dialog is modal. Clicking OK sends WM_COMMAND with IDOK to
// endOnCommand, which ends the dialog with that value. WM_INITDIALOG arrives exactly once.
TEST_F(Dialogs, ModalDialogsAreAnsweredByTheScript) {
    const auto [data, size] = dialog(10);
    initCount = 0;
    std::wstring typed;
    SetModalScript([&](HWND d) {
        ClickButton(GetDlgItem(d, 101));
        SetWindowTextW(GetDlgItem(d, 102), L"Office");
        typed = WindowText(GetDlgItem(d, 102));
        EXPECT_EQ(SendDlgItemMessageW(d, 101, BM_GETCHECK, 0, 0), BST_CHECKED);
        ClickButton(GetDlgItem(d, IDOK));
    });
    EXPECT_EQ(DialogBoxIndirectParamW(module, data, size, nullptr, endOnCommand, 0), IDOK);
    EXPECT_EQ(initCount, 1);
    EXPECT_EQ(typed, L"Office");

    // A script that leaves the dialog open: the procedure is told to cancel.
    SetModalScript([](HWND) {});
    EXPECT_EQ(DialogBoxIndirectParamW(module, data, size, nullptr, endOnCommand, 0), IDCANCEL);
    // A procedure that never ends it still gets IDCANCEL back.
    SetModalScript({});
    EXPECT_EQ(DialogBoxIndirectParamW(module, data, size, nullptr, nullptr, 0), IDCANCEL);

    // A nested modal dialog is answered by the same script.
    std::vector<std::wstring> captions;
    // The outer script opens dialog 20 owned by the outer dialog. The inner call ends with 5, and
    // the outer ends with 5 + 10 = 15. The captions record the order in which the script saw the
    // two dialogs.
    SetModalScript([&](HWND d) {
        captions.push_back(WindowText(d));
        if (captions.size() == 1) {
            const auto [inner, innerSize] = dialog(20);
            EndDialog(d, DialogBoxIndirectParamW(module, inner, innerSize, d, nullptr, 0) + 10);
        } else {
            EndDialog(d, 5);
        }
    });
    EXPECT_EQ(DialogBoxIndirectParamW(module, data, size, nullptr, nullptr, 0), 15);
    EXPECT_EQ(captions, (std::vector<std::wstring>{L"Plain", L"Größe"}));
}

// Each cut copy is refused with -1 and one Error report. Dialog 10 has four controls, so the cut
// three bytes before the end falls inside the fourth, which the last report names.
TEST_F(Dialogs, TemplatesCutShortAreRefused) {
    const auto [data, size] = dialog(10);
    const auto* bytes = static_cast<const uint8_t*>(data);
    LogCapture log;
    // Cut in the header, inside a text, and inside the last item.
    for (const size_t cut : {size_t{10}, size_t{24}, size - 3}) {
        const std::vector<uint8_t> part(bytes, bytes + cut);
        EXPECT_EQ(DialogBoxIndirectParamW(module, part.data(), part.size(), nullptr, nullptr, 0),
                  -1)
            << cut;
    }
    EXPECT_EQ(log.count("Error"), 3u);
    EXPECT_TRUE(log.contains("cut short in item 4 of 4")) << log.reports.back().message;
}

TEST_F(Dialogs, TooltipsGiveFixedTextsOrAskTheirWindow) {
    const auto [data, size] = dialog(10);
    const HWND d = CreateDialogIndirectParamW(
        module, data, size, nullptr,
        [](HWND, unsigned message, WPARAM, LPARAM lParam) -> INT_PTR {
            // Answers a tooltip's request for text by writing the tool's ID into its buffer, so
            // tool 8 shows "asked 8".
            if (message == WM_NOTIFY &&
                reinterpret_cast<NMHDR*>(lParam)->code == TTN_GETDISPINFOA) {
                auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
                std::snprintf(info->szText, sizeof info->szText, "asked %lu",
                              static_cast<unsigned long>(info->hdr.idFrom));
            }
            return 0;
        },
        0);
    const HWND tips = CreateWindowExA(0, "tooltips_class32", nullptr, WS_POPUP, CW_USEDEFAULT, 0,
                                      CW_USEDEFAULT, 0, d, nullptr, nullptr, nullptr);
    TOOLINFOA fixed;
    fixed.hwnd = d;
    fixed.uId = 7;
    // A fixed text in the 8-bit code page; ShowToolTip gives it back as wide text.
    fixed.lpszText = const_cast<char*>("Stra\xdf"
                                       "e");
    TOOLINFOA asked = fixed;
    asked.uId = 8;
    // LPSTR_TEXTCALLBACKA marks the tool whose text is asked of its window, through WM_NOTIFY,
    // each time it is shown.
    asked.lpszText = LPSTR_TEXTCALLBACKA;
    SendMessageA(tips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&fixed));
    SendMessageA(tips, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&asked));
    EXPECT_EQ(ShowToolTip(tips, 7), L"Straße");
    EXPECT_EQ(ShowToolTip(tips, 8), L"asked 8");
    // ID 9 was never added, so there is no text to show.
    EXPECT_EQ(ShowToolTip(tips, 9), L"");
    ASSERT_EQ(GetTools(tips).size(), 2u);
    EXPECT_TRUE(GetTools(tips)[1].textOnDemand);
    DestroyWindow(d);
    EXPECT_FALSE(IsWindow(tips)); // owned by the dialog
}

// A missing file and a file whose header claims more bytes than follow both give a null module;
// the second is also logged.
TEST(ResourceFiles, MalformedFilesAreRefused) {
    velkora::test::TempDir dir;
    LogCapture log;
    EXPECT_EQ(LoadResourceFile(dir.file("none.res").c_str()), nullptr);
    // A header claiming more data than the file holds.
    const unsigned char cut[] = {0x40, 0,    0, 0, 0x20, 0, 0, 0, 0xFF, 0xFF, 5, 0,
                                 0xFF, 0xFF, 1, 0, 0,    0, 0, 0, 0,    0,    0, 0,
                                 0,    0,    0, 0, 0,    0, 0, 0, 1,    2,    3};
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the load below reads it.
    std::ofstream(dir.file("cut.res"), std::ios::binary)
        .write(reinterpret_cast<const char*>(cut), sizeof cut);
    EXPECT_EQ(LoadResourceFile(dir.file("cut.res").c_str()), nullptr);
    EXPECT_TRUE(log.contains("is cut short"));
}

} // namespace
