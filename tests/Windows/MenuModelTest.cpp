// Menus of the window system: items by position and by command through the
// submenus, states kept and changed, submenus owned by their items, and the
// nesting the model refuses.
#include "velkora/WindowModel.h"

#include <gtest/gtest.h>

using namespace velkora::win;

namespace {

// File (Open 101, separator, Export popup (PDF 111 greyed)), Edit (Copy 201
// checked).
struct SampleMenu {
    SampleMenu() {
        AppendMenuW(exportMenu, MF_STRING | MF_GRAYED, 111, L"PDF");
        AppendMenuW(file, MF_STRING, 101, L"&Open");
        AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(file, MF_POPUP, reinterpret_cast<UINT_PTR>(exportMenu), L"E&xport");
        AppendMenuW(edit, MF_STRING | MF_CHECKED, 201, L"Copy");
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
        AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(edit), L"&Edit");
    }
    ~SampleMenu() { DestroyMenu(bar); }

    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    HMENU exportMenu = CreatePopupMenu();
    HMENU edit = CreatePopupMenu();
};

TEST(MenuModel, ItemsAreFoundByPositionAndByCommandThroughSubmenus) {
    SampleMenu m;
    EXPECT_EQ(DescribeMenu(m.bar), "&File\n"
                                   "  &Open  [101]\n"
                                   "  ----\n"
                                   "  E&xport\n"
                                   "    PDF  [111]  (grayed)\n"
                                   "&Edit\n"
                                   "  Copy  [201]  (checked)\n");
    EXPECT_EQ(GetMenuItemCount(m.bar), 2);
    EXPECT_EQ(GetMenuItemID(m.bar, 0), MENU_NO_ITEM); // a popup
    EXPECT_EQ(GetSubMenu(m.bar, 1), m.edit);
    EXPECT_EQ(GetMenuItemID(m.file, 1), 0u); // the separator
    EXPECT_EQ(GetMenuItemID(m.file, 5), MENU_NO_ITEM);
    EXPECT_EQ(GetSubMenu(m.file, 0), nullptr);

    // By command, the search goes into the submenus.
    EXPECT_EQ(GetMenuState(m.bar, 111, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(m.bar, 111, MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(m.bar, 111, MF_GRAYED), MF_ENABLED);
    EXPECT_EQ(CheckMenuItem(m.bar, 201, MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(GetMenuState(m.bar, 999, MF_BYCOMMAND), MENU_NO_ITEM);
    EXPECT_EQ(GetMenuState(m.bar, 0, MF_BYPOSITION), MF_POPUP);

    wchar_t text[4];
    EXPECT_EQ(GetMenuStringW(m.bar, 101, text, 4, MF_BYCOMMAND), 3);
    EXPECT_STREQ(text, L"&Op");
    EXPECT_EQ(GetMenuStringW(m.bar, 101, nullptr, 0, MF_BYCOMMAND), 5);
}

TEST(MenuModel, InsertedItemsCarryTypeStateCommandDataAndText) {
    const HMENU menu = CreateMenu();
    MENUITEMINFOA info;
    info.fMask = MIIM_TYPE | MIIM_STATE | MIIM_ID | MIIM_DATA;
    info.fState = MFS_GRAYED | MFS_CHECKED;
    info.wID = 7;
    info.dwItemData = 70;
    info.dwTypeData = const_cast<char*>("Gr\xf6\xdf"
                                        "e");
    ASSERT_TRUE(InsertMenuItemA(menu, 0, true, &info));
    info.fType = MFT_SEPARATOR;
    info.fState = 0;
    ASSERT_TRUE(InsertMenuItemA(menu, 0, true, &info)); // before the first
    EXPECT_EQ(DescribeMenu(menu), "----\nGröße  [7] data 70  (grayed)  (checked)\n");

    MENUITEMINFOW read;
    read.fMask = MIIM_STATE | MIIM_DATA | MIIM_STRING;
    wchar_t text[16];
    read.dwTypeData = text;
    read.cch = 16;
    ASSERT_TRUE(GetMenuItemInfoW(menu, 7, false, &read));
    EXPECT_EQ(read.fState, MFS_GRAYED | MFS_CHECKED);
    EXPECT_EQ(read.dwItemData, 70u);
    EXPECT_STREQ(text, L"Größe");

    MENUITEMINFOW state;
    state.fMask = MIIM_STATE;
    ASSERT_TRUE(SetMenuItemInfoW(menu, 7, false, &state));
    EXPECT_EQ(GetMenuState(menu, 7, MF_BYCOMMAND), 0u);
    DestroyMenu(menu);
}

TEST(MenuModel, SubmenusBelongToTheirItems) {
    SampleMenu m;
    // Replacing the popup by a command destroys its submenu and what it holds.
    ASSERT_TRUE(ModifyMenuW(m.file, 2, MF_BYPOSITION | MF_STRING, 120, L"Export"));
    EXPECT_FALSE(IsMenu(m.exportMenu));
    // Destroying a submenu takes it off its item.
    EXPECT_TRUE(DestroyMenu(m.edit));
    EXPECT_EQ(GetSubMenu(m.bar, 1), nullptr);
    EXPECT_FALSE(DestroyMenu(m.edit)); // a stale handle is refused
    EXPECT_EQ(GetMenuItemCount(m.edit), -1);

    // A menu cannot open itself, one that holds it, or serve two items.
    const auto popup = [](HMENU sub) { return reinterpret_cast<UINT_PTR>(sub); };
    EXPECT_FALSE(AppendMenuW(m.file, MF_POPUP, popup(m.file), L"self"));
    EXPECT_FALSE(AppendMenuW(m.file, MF_POPUP, popup(m.bar), L"cycle"));
    EXPECT_FALSE(AppendMenuW(m.bar, MF_POPUP, popup(m.file), L"again"));

    // Nesting stops at the deepest level the model allows.
    HMENU chain = CreatePopupMenu();
    int levels = 1;
    for (;; ++levels) {
        const HMENU outer = CreatePopupMenu();
        if (!AppendMenuW(outer, MF_POPUP, popup(chain), L"level")) {
            DestroyMenu(outer);
            break;
        }
        chain = outer;
    }
    EXPECT_EQ(levels, 64);
    DestroyMenu(chain);
}

} // namespace
