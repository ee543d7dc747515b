// Menus, dialogs and tooltips filled from a text table: the numbering of
// submenus, kept item states, captions, doubled ampersands, the texts of
// missing numbers, tooltips on demand, and every sample language.
#include "velkora/ControlTexts.h"
#include "velkora/DynDialog.h"
#include "velkora/WindowModel.h"

#include "PText/TextTableFixture.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

using namespace velkora::win;
using velkora::test::TextTable;

namespace {

constexpr const char* kTexts = R"(dictionary texts.ddq
screen-languages 1512
10 1512 File
11 1512 Export
12 1512 Edit
13 1512 Open
14 1512 Save & Close
15 1512 Settings
16 1512 Name of the project
)";

const auto popup = [](HMENU sub) { return reinterpret_cast<UINT_PTR>(sub); };

// File (Open 100 greyed and checked, Export (PDF 110)), Edit (Copy 200).
struct Menus {
    Menus() {
        AppendMenuW(exportMenu, MF_STRING, 110, L"pdf");
        AppendMenuW(file, MF_STRING | MF_GRAYED | MF_CHECKED, 100, L"open");
        AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(file, MF_POPUP | MF_GRAYED, popup(exportMenu), L"export");
        AppendMenuW(edit, MF_STRING, 200, L"copy");
        AppendMenuW(bar, MF_POPUP, popup(file), L"file");
        AppendMenuW(bar, MF_POPUP, popup(edit), L"edit");
    }
    ~Menus() { DestroyMenu(bar); }
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    HMENU exportMenu = CreatePopupMenu();
    HMENU edit = CreatePopupMenu();
};

TEST(MenuTexts, SubmenusAreNumberedPerLevelFromTheirParent) {
    TextTable texts(kTexts);
    {
        Menus m;
        const TEXTTABLEW table[] = {{-1, 10},  {-2, 12},         {-11, 11},
                                    {100, 13}, {110, 0, L"PDF"}, {0, 0, nullptr}};
        ASSERT_EQ(TextAPI_MenuTextsW(texts.handle, m.bar, table), 0);
        EXPECT_EQ(DescribeMenu(m.bar), "File\n"
                                       "  Open  [100]  (grayed)  (checked)\n"
                                       "  ----\n"
                                       "  Export\n" // a submenu is enabled
                                       "    PDF  [110]\n"
                                       "Edit\n"
                                       "  copy  [200]\n");
    }
    {
        // Without -1 neither File nor what is inside it changes; Edit still takes -2.
        Menus m;
        const TEXTTABLE table[] = {{-2, 12}, {-11, 11}, {100, 13}, {0, 0, nullptr}};
        ASSERT_EQ(TextAPI_MenuTexts(texts.handle, m.bar, table), 0);
        EXPECT_EQ(DescribeMenu(m.bar), "file\n"
                                       "  open  [100]  (grayed)  (checked)\n"
                                       "  ----\n"
                                       "  export  (grayed)\n"
                                       "    pdf  [110]\n"
                                       "Edit\n"
                                       "  copy  [200]\n");
    }
    {
        // IDs compare as 16-bit values; a missing text reads as such.
        Menus m;
        const TEXTTABLE table[] = {{-2, 12}, {200 + 65536, 99}, {0, 0, nullptr}};
        TextAPI_MenuTexts(texts.handle, m.bar, table);
        EXPECT_EQ(DescribeMenu(m.edit), "menustr(99) not found  [200]\n");
    }
    EXPECT_EQ(TextAPI_MenuTexts(texts.handle, nullptr, nullptr), TEXTAPI_E_NOMENUTABLE);
    const TEXTTABLE empty[] = {{0, 0, nullptr}};
    EXPECT_EQ(TextAPI_MenuTexts(texts.handle, nullptr, empty), 0);
}

// Popups ten deep: the numbers go on as 16-bit values (-1, -11, -111, -1111,
// -11111, then 19961, 3001, 30009, -27591, -13767).
TEST(MenuTexts, DeepPopupNumbersWrapAsSixteenBitValues) {
    TextTable texts(kTexts);
    const HMENU bar = CreateMenu();
    HMENU parent = bar;
    for (int level = 0; level < 10; ++level) {
        const HMENU sub = CreatePopupMenu();
        AppendMenuW(parent, MF_POPUP, popup(sub), L"level");
        parent = sub;
    }
    AppendMenuW(parent, MF_STRING, 100, L"open");
    // A popup is filled, and its own popups looked at, only when it has an entry.
    const TEXTTABLE table[] = {{-1, 10},     {-11, 10},    {-111, 10}, {-1111, 10},
                               {-11111, 10}, {19961, 11},  {3001, 10}, {30009, 10},
                               {-27591, 10}, {-13767, 12}, {100, 13},  {0, 0, nullptr}};
    ASSERT_EQ(TextAPI_MenuTexts(texts.handle, bar, table), 0);
    const std::string tree = DescribeMenu(bar);
    EXPECT_EQ(tree.rfind("File\n  File\n", 0), 0u) << tree;
    EXPECT_NE(tree.find("\n          Export\n"), std::string::npos) << tree;
    EXPECT_NE(tree.find("\n                  Edit\n                    Open  [100]\n"),
              std::string::npos)
        << tree;
    DestroyMenu(bar);
}

// A dialog with an edit (ID 5), a button (ID 6) and a label (ID 7).
HWND makeDialog(DLGPROC procedure) {
    void* block = createdyndlg(WS_POPUP | WS_CAPTION, 0, 3, 0, 0, 200, 80, nullptr, 0, nullptr, 0,
                               "untitled", nullptr, 0);
    EDITTEXT(5, 5, 5, 100, 12, 0);
    PUSHBUTTON("button", 6, 5, 25, 50, 14, 0);
    LTEXT("label", 7, 5, 45, 50, 8, 0);
    const HWND dialog =
        CreateDialogIndirectParamW(nullptr, block, DYNDLG_BLOCKSIZE, nullptr, procedure, 0);
    freedyndlg(block);
    return dialog;
}

TEST(DialogTexts, CaptionControlsAmpersandsAndMissingTexts) {
    TextTable texts(kTexts);
    const HWND d = makeDialog(nullptr);
    const TEXTTABLE table[] = {{0, 15}, {5, 16}, {6, 14}, {7, 4711}, {0, 0, nullptr}};
    ASSERT_EQ(TextAPI_DialogTexts(texts.handle, d, table), 0);
    EXPECT_EQ(WindowText(d), L"Settings");
    EXPECT_EQ(WindowText(GetDlgItem(d, 5)), L"Name of the project");
    EXPECT_EQ(WindowText(GetDlgItem(d, 6)), L"Save & Close");
    EXPECT_EQ(WindowText(GetDlgItem(d, 7)), L"dialogstr(4711) not found");

    TextAPI_SetMode(texts.handle, TEXTAPI_MODE_AMPERSAND, 1);
    const TEXTTABLEW wide[] = {{6, 14}, {0, 0, nullptr}};
    ASSERT_EQ(TextAPI_DialogTextsW(texts.handle, d, wide), 0);
    EXPECT_EQ(WindowText(GetDlgItem(d, 6)), L"Save && Close");

    // The doubled text is cut to 255 characters, never inside a doubled
    // "&" or a double-byte character.
    const std::string ampersands(200, '&');
    const TEXTTABLE longTable[] = {{6, 0, ampersands.c_str()}, {0, 0, nullptr}};
    TextAPI_DialogTexts(texts.handle, d, longTable);
    EXPECT_EQ(WindowText(GetDlgItem(d, 6)), std::wstring(254, L'&'));
    TextAPI_SetLng(texts.handle, 1537);
    SetAnsiCodePage(932);
    std::string japanese = "a";
    for (int i = 0; i < 150; ++i)
        japanese += "\x83\x41"; // katakana A
    const TEXTTABLE dbcs[] = {{6, 0, japanese.c_str()}, {0, 0, nullptr}};
    TextAPI_DialogTexts(texts.handle, d, dbcs);
    EXPECT_EQ(WindowText(GetDlgItem(d, 6)), L"a" + std::wstring(127, L'ア'));
    SetAnsiCodePage(1252);

    EXPECT_EQ(TextAPI_DialogTexts(texts.handle, d, nullptr), TEXTAPI_E_NODIALOGTABLE);
    velkora::test::LogCapture log;
    EXPECT_EQ(TextAPI_DialogTexts(texts.handle + 99, d, nullptr), 0); // unknown handle first
    EXPECT_EQ(log.count("Error"), 1u);
    DestroyWindow(d);
}

int toolTexts = 0;
const TEXTTABLE kToolTable[] = {{5, 16},
                                {6, 0,
                                 "Stra\xdf"
                                 "e"},
                                {7, 15},
                                {8, 13},
                                {0, 0, nullptr}};
const TEXTTABLEW kWideToolTable[] = {{5, 0, L"Größe"}, {0, 0, nullptr}};

INT_PTR toolDialog(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam) {
    ToolTip_HandleMsg(dialog, message, wParam, lParam, toolTexts, kToolTable);
    return 0;
}
INT_PTR wideToolDialog(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam) {
    ToolTip_HandleMsgW(dialog, message, wParam, lParam, toolTexts, kWideToolTable);
    return 0;
}

// The tooltip control the dialog owns.
HWND toolTipOf(HWND dialog) {
    for (const SentMessage& m : MessageJournal())
        if ((m.message == TTM_ADDTOOLA || m.message == TTM_ADDTOOLW) &&
            GetWindow(m.window, GW_OWNER) == dialog)
            return m.window;
    return nullptr;
}

TEST(ToolTips, ControlsWithAnEntryShowTheirTextOnDemand) {
    TextTable texts(kTexts);
    toolTexts = texts.handle;
    SetAnsiCodePage(1252);
    ClearMessageJournal();
    const HWND d = makeDialog(toolDialog);
    const HWND tips = toolTipOf(d);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(GetWindowStyle(tips) & (TTS_ALWAYSTIP | TTS_NOPREFIX), TTS_ALWAYSTIP | TTS_NOPREFIX);
    // The label is a static control: no tool; nor for ID 8, which is no control.
    const std::vector<ToolRecord> tools = GetTools(tips);
    ASSERT_EQ(tools.size(), 2u);
    EXPECT_EQ(tools[0].id, reinterpret_cast<UINT_PTR>(GetDlgItem(d, 5)));
    EXPECT_EQ(tools[0].flags, TTF_IDISHWND | TTF_SUBCLASS);
    EXPECT_EQ(tools[0].window, d);
    EXPECT_TRUE(tools[0].textOnDemand);

    EXPECT_EQ(ShowToolTip(tips, tools[0].id), L"Name of the project");
    EXPECT_EQ(ShowToolTip(tips, tools[1].id), L"Straße");
    DestroyWindow(d);

    // The wide form answers the wide request only.
    ClearMessageJournal();
    const HWND w = makeDialog(wideToolDialog);
    const HWND wideTips = toolTipOf(w);
    ASSERT_EQ(GetTools(wideTips).size(), 1u);
    EXPECT_EQ(ShowToolTip(wideTips, GetTools(wideTips)[0].id), L"Größe");
    DestroyWindow(w);

    // Null tables and dialogs do nothing.
    ClearMessageJournal();
    ToolTip_HandleMsg(nullptr, WM_INITDIALOG, 0, 0, texts.handle, kToolTable);
    ToolTip_HandleMsg(d, WM_INITDIALOG, 0, 0, texts.handle, nullptr);
    EXPECT_TRUE(MessageJournal().empty());
}

// The sample table's dialog and menu texts in each of its languages, through
// the wide forms and through the 8-bit forms on a system of the language's
// code page.
TEST(ControlTexts, EverySampleLanguageFillsMenusAndDialogs) {
    TextTable texts(velkora::test::sampleSource());
    const TEXTTABLE dialogTable[] = {{0, 105}, {5, 506}, {6, 508}, {7, 502}, {0, 0, nullptr}};
    const TEXTTABLEW dialogTableW[] = {{0, 105}, {5, 506}, {6, 508}, {7, 502}, {0, 0, nullptr}};
    const TEXTTABLE menuTable[] = {{-1, 101}, {100, 102}, {-11, 104},
                                   {-2, 107}, {200, 113}, {0, 0, nullptr}};
    for (const int16_t language : {1512, 1511, 1518, 1528, 1542, 1537}) {
        TextAPI_SetLng(texts.handle, language);
        const auto text = [&](int number) {
            return std::wstring(TextAPI_StrLngW(texts.handle, language, number));
        };
        SetAnsiCodePage(TextAPI_GetCodePage(language));
        for (const bool wide : {true, false}) {
            const HWND d = makeDialog(nullptr);
            if (wide)
                TextAPI_DialogTextsW(texts.handle, d, dialogTableW);
            else
                TextAPI_DialogTexts(texts.handle, d, dialogTable);
            EXPECT_EQ(WindowText(d), text(105)) << language;
            EXPECT_EQ(WindowText(GetDlgItem(d, 5)), text(506)) << language;
            EXPECT_EQ(WindowText(GetDlgItem(d, 6)), text(508)) << language;
            EXPECT_EQ(WindowText(GetDlgItem(d, 7)), text(502)) << language;
            EXPECT_FALSE(text(502).empty());
            DestroyWindow(d);
        }
        Menus m;
        TextAPI_MenuTexts(texts.handle, m.bar, menuTable);
        wchar_t item[64];
        GetMenuStringW(m.bar, 0, item, 64, MF_BYPOSITION);
        EXPECT_EQ(item, text(101)) << language;
        GetMenuStringW(m.file, 2, item, 64, MF_BYPOSITION);
        EXPECT_EQ(item, text(104)) << language;
        GetMenuStringW(m.bar, 200, item, 64, MF_BYCOMMAND);
        EXPECT_EQ(item, text(113)) << language;
    }
    SetAnsiCodePage(1252);
}

} // namespace
