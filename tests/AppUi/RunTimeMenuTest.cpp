// Run-time menus: tables built into menus (compared as trees with golden
// files), the recent-file list of the settings, the refused tables and the
// window's menu.
#include "velkora/RunTimeMenu.h"
#include "velkora/Registry.h"
#include "velkora/WindowModel.h"

#include "PText/TextTableFixture.h"
#include "support/Golden.h"
#include "support/LogCapture.h"
#include "support/SettingsSandbox.h"

#include <gtest/gtest.h>

#include <vector>

using namespace velkora::win;
using velkora::test::LogCapture;

namespace {

constexpr const char* kTexts = R"(dictionary texts.ddq
screen-languages 1512 1511
101 1512 &File
101 1511 &Datei
102 1512 &Open...
102 1511 Ö&ffnen...
103 1512 &View
103 1511 &Ansicht
104 1512 Toolbar
104 1511 Symbolleiste
)";

class RunTimeMenu : public ::testing::Test {
protected:
    void SetUp() override { Reg_Init(nullptr, nullptr, nullptr); }
    void TearDown() override { Reg_Close(); }

    velkora::test::SettingsSandbox sandbox;
    velkora::test::TextTable texts{kTexts};
};

const RUNTIMEMENUW kNested[] = {
    {RTM_POPUP, 0, 101},
    {0, 100, 102},
    {0, 101, 0, L"&Save", RTM_GRAYED},
    {RTM_SEPARATOR},
    {0, 102, 0, L"Debug", RTM_HIDDEN},
    {RTM_POPUP, 0, 0, L"E&xport"},
    {0, 110, 0, L"PDF"},
    {0, 111, 0, L"RTF", RTM_GRAYED | RTM_CHECKED},
    {RTM_ENDPOPUP},
    {RTM_ENDPOPUP},
    {RTM_POPUP, 0, 103},
    {0, 200, 104, nullptr, RTM_CHECKED},
    {0x0200 /* radio check */, 201, 0, L"Grid", RTM_CHECKED},
    {RTM_POPUP, 0, 0, L"Hidden", RTM_HIDDEN},
    {0, 210, 0, L"Inside"},
    {RTM_POPUP, 0, 0, L"Deeper"},
    {0, 211, 0, L"Deepest"},
    {RTM_ENDPOPUP},
    {RTM_SEPARATOR},
    {RTM_ENDPOPUP},
    {0, 202, 999}, // a text the table lacks
    {RTM_ENDPOPUP},
    {0, 300, 0, L"&Help"},
    {RTM_END},
};

TEST_F(RunTimeMenu, TablesBecomeMenusWithNestingStatesAndHiddenParts) {
    const HMENU menu = Menu_CreateW(texts.handle, kNested);
    ASSERT_NE(menu, nullptr);
    velkora::test::expectGolden("AppUi", "runtime-menu-en.txt", DescribeMenu(menu));
    DestroyMenu(menu);

    TextAPI_SetLng(texts.handle, 1511);
    const HMENU german = Menu_CreateW(texts.handle, kNested);
    velkora::test::expectGolden("AppUi", "runtime-menu-de.txt", DescribeMenu(german));
    DestroyMenu(german);
}

TEST_F(RunTimeMenu, OneItemCarriesItsCommandAsIdAndData) {
    const RUNTIMEMENU table[] = {{0, 4711, 0,
                                  "Gr\xf6\xdf"
                                  "e"},
                                 {RTM_END}};
    SetAnsiCodePage(1252);
    const HMENU menu = Menu_Create(texts.handle, table);
    ASSERT_EQ(GetMenuItemCount(menu), 1);
    MENUITEMINFOW info;
    info.fMask = MIIM_ID | MIIM_DATA;
    GetMenuItemInfoW(menu, 0, true, &info);
    EXPECT_EQ(info.wID, 4711u);
    EXPECT_EQ(info.dwItemData, 4711u);
    EXPECT_EQ(DescribeMenu(menu), "Größe  [4711]\n");
    DestroyMenu(menu);
}

TEST_F(RunTimeMenu, TheRecentFileListComesFromTheSettings) {
    const RUNTIMEMENUW table[] = {{RTM_POPUP, 0, 101},
                                  {0, 100, 102},
                                  {RTM_FILELIST, 500},
                                  {RTM_SEPARATOR},
                                  {0, 199, 0, L"E&xit"},
                                  {RTM_ENDPOPUP},
                                  {RTM_END}};
    const auto files = [&] {
        const HMENU menu = Menu_CreateW(texts.handle, table);
        const std::string tree = DescribeMenu(menu);
        DestroyMenu(menu);
        return tree;
    };
    EXPECT_EQ(files(), "&File\n  &Open...  [100]\n  ----\n  E&xit  [199]\n"); // none stored

    Reg_SetStringAtt(nullptr, "Recent File List\\File1", "C:\\Projects\\Office.vpr");
    Reg_SetStringAtt(nullptr, "Recent File List\\File2", "/home/anna/school.vpr");
    Reg_SetStringAtt(nullptr, "Recent File List\\File3", "hall.vpr");
    Reg_SetStringAtt(nullptr, "Recent File List\\File5", "after a gap.vpr");
    EXPECT_EQ(files(), "&File\n"
                       "  &Open...  [100]\n"
                       "  ----\n"
                       "  &1 : C:\\Projects\\Office.vpr  [500]\n"
                       "  &2 : /home/anna/school.vpr  [501]\n"
                       "  &3 : hall.vpr  [502]\n"
                       "  ----\n"
                       "  E&xit  [199]\n");

    EXPECT_EQ(Menu_SetMaxNFileList(2), 8);
    EXPECT_EQ(Menu_SetMaxNFileList(20), 2); // refused
    EXPECT_EQ(Menu_SetMaxNFileList(0), 2);  // refused
    EXPECT_NE(files().find("&2 : "), std::string::npos);
    EXPECT_EQ(files().find("&3 : "), std::string::npos);
    Menu_SetMaxNFileList(8);

    Reg_SetStringAtt(nullptr, "Recent File List\\File2", ""); // an empty one ends the list
    EXPECT_EQ(files().find("&2 : "), std::string::npos);
}

TEST_F(RunTimeMenu, BrokenTablesAreRefusedWithTheirError) {
    struct Case {
        std::vector<RUNTIMEMENUW> table;
        const char* error;
    };
    const Case cases[] = {
        {{{RTM_POPUP, 0, 101}, {0, 1, 0, L"a"}, {RTM_END}}, "Menu_Create(): error -1"},
        {{{0, 1, 0, L"a"}, {MFT_BITMAP, 2}, {RTM_END}}, "Menu_Create(): error 1"},
        {{{0, 1, 0, L"a"}, {RTM_ENDPOPUP}, {RTM_END}}, "Menu_Create(): error -5"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(Menu_CreateW(texts.handle, c.table.data()), nullptr);
        ASSERT_EQ(log.reports.size(), 1u) << c.error;
        EXPECT_EQ(log.reports[0].message, c.error);
    }
    LogCapture log;
    EXPECT_EQ(Menu_CreateW(texts.handle, nullptr), nullptr);
    EXPECT_TRUE(log.reports.empty());

    // Popups nested deeper than menus can be are refused, not followed.
    std::vector<RUNTIMEMENUW> deep(200, {RTM_POPUP, 0, 0, L"level"});
    deep.push_back({RTM_END});
    LogCapture deepLog;
    EXPECT_EQ(Menu_CreateW(texts.handle, deep.data()), nullptr);
    EXPECT_TRUE(deepLog.contains("Menu_Create(): error -2"));
}

TEST_F(RunTimeMenu, TheWindowsMenuIsReplacedAndItsItemsFlagged) {
    const HWND window = CreateWindowExW(0, L"Frame", L"Main", WS_CAPTION, 0, 0, 400, 300, nullptr,
                                        nullptr, nullptr, nullptr);
    RUNTIMEMENUW table[] = {{RTM_POPUP, 0, 103}, {0, 200, 104}, {RTM_ENDPOPUP}, {RTM_END}};
    ASSERT_EQ(Menu_UpdateWindowsMenuW(window, texts.handle, table), 1);
    const HMENU first = GetMenu(window);
    ASSERT_EQ(Menu_UpdateWindowsMenuW(window, texts.handle, table), 1);
    EXPECT_FALSE(IsMenu(first)); // the old one was destroyed
    const HMENU second = GetMenu(window);

    EXPECT_EQ(Menu_SetItemFlagW(window, texts.handle, table, 200, RTM_GRAYED | RTM_CHECKED), 1);
    EXPECT_EQ(GetMenuState(second, 200, MF_BYCOMMAND), MF_GRAYED | MF_DISABLED | MF_CHECKED);
    EXPECT_EQ(table[1].state, RTM_GRAYED | RTM_CHECKED);
    EXPECT_EQ(Menu_SetItemFlagW(window, texts.handle, table, 200, 0), 1);
    EXPECT_EQ(GetMenuState(second, 200, MF_BYCOMMAND), 0u);
    EXPECT_EQ(Menu_SetItemFlagW(nullptr, texts.handle, table, 999, RTM_GRAYED), 0);

    LogCapture log;
    const RUNTIMEMENUW broken[] = {{RTM_POPUP, 0, 103}, {RTM_END}};
    EXPECT_EQ(Menu_UpdateWindowsMenuW(window, texts.handle, broken), 0);
    EXPECT_EQ(GetMenu(window), second); // the old menu stays
    DestroyWindow(window);

    // No window, or one destroyed: refused with a report, no menu is made.
    LogCapture noWindow;
    EXPECT_EQ(Menu_UpdateWindowsMenuW(window, texts.handle, table), 0);
    EXPECT_EQ(Menu_UpdateWindowsMenuW(nullptr, texts.handle, table), 0);
    EXPECT_EQ(noWindow.reports.size(), 2u);
    EXPECT_TRUE(noWindow.contains("Menu_UpdateWindowsMenu(): no window"));
}

// With no room for another menu, a popup is refused as a popup (-2),
// whether it is empty or holds items, and no menu is left behind.
TEST_F(RunTimeMenu, APopupWithoutRoomForItsMenuIsRefused) {
    std::vector<HMENU> filler;
    while (const HMENU menu = CreatePopupMenu())
        filler.push_back(menu);
    DestroyMenu(filler.back()); // room for the menu bar alone
    filler.pop_back();
    const std::vector<RUNTIMEMENUW> tables[] = {
        {{0, 1, 0, L"a"}, {RTM_POPUP, 0, 0, L"empty"}, {RTM_ENDPOPUP}, {RTM_END}},
        {{RTM_POPUP, 0, 0, L"full"}, {0, 2, 0, L"b"}, {RTM_SEPARATOR}, {RTM_ENDPOPUP}, {RTM_END}},
    };
    for (const auto& table : tables) {
        LogCapture log;
        EXPECT_EQ(Menu_CreateW(texts.handle, table.data()), nullptr);
        EXPECT_TRUE(log.contains("Menu_Create(): error -2")) << log.reports.at(0).message;
    }
    const HMENU last = CreatePopupMenu(); // the bar's room was given back
    EXPECT_NE(last, nullptr);
    DestroyMenu(last);
    for (const HMENU menu : filler)
        DestroyMenu(menu);
}

} // namespace
