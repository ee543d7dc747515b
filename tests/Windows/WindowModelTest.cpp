// Windows of the window system: family and destruction, texts through the
// 8-bit and wide messages, list and combo boxes, buttons the user clicks,
// rectangles and the saved window positions.
#include "velkora/WindowModel.h"
#include "velkora/Registry.h"

#include "support/SettingsSandbox.h"
#include "velkora/GdiBasicTypes.h"

#include <gtest/gtest.h>

using namespace velkora::win;
using velkora::gdi::POINT;
using velkora::gdi::RECT;

namespace {

// A captioned top-level window at 100, 50 of 300 x 200 pixels with a few
// controls.
struct Frame {
    // The window member is created before this body runs, so clearing the journal here drops its
    // creation messages. Each test starts from code page 1252 because some tests switch it.
    Frame() {
        ClearMessageJournal();
        SetAnsiCodePage(1252);
    }
    // Destroying the frame takes its children along. When a test has already destroyed the frame,
    // this call just fails on the stale handle.
    ~Frame() { DestroyWindow(window); }

    // The control ID travels in the menu argument, as it does for any child window. Every control
    // is 80 x 20 pixels at x, y in the frame's client area.
    HWND child(const wchar_t* cls, uint32_t style, int id, int x = 10, int y = 10) {
        return CreateWindowExW(0, cls, L"", WS_CHILD | WS_VISIBLE | style, x, y, 80, 20, window,
                               reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr,
                               nullptr);
    }

    // 300 x 200 is the outer size; the client area is smaller by the frame and the caption, as the
    // rectangle test works out.
    HWND window = CreateWindowExW(0, L"Frame", L"Main", WS_CAPTION | WS_VISIBLE, 100, 50, 300, 200,
                                  nullptr, nullptr, nullptr, nullptr);
};

// A single DestroyWindow removes the whole family: the child, the grandchild, the owned tooltip
// and the menu set on the window.
TEST(WindowModel, WindowsOwnTheirChildrenOwnedWindowsAndMenu) {
    Frame f;
    const HWND edit = f.child(L"edit", 0, 5);
    const HWND inner =
        CreateWindowExW(0, L"Static", L"", WS_CHILD, 0, 0, 5, 5, edit, nullptr, nullptr, nullptr);
    const HWND tooltip = CreateWindowExW(0, L"tooltips_class32", nullptr, WS_POPUP, CW_USEDEFAULT,
                                         0, CW_USEDEFAULT, 0, f.window, nullptr, nullptr, nullptr);
    const HMENU menu = CreateMenu();
    ASSERT_TRUE(SetMenu(f.window, menu));

    wchar_t cls[16];
    // The class is found without regard to case and reported in its own spelling; 4 is the length
    // copied, without the terminator.
    EXPECT_EQ(GetClassNameW(edit, cls, 16), 4);
    EXPECT_STREQ(cls, L"Edit"); // the class's own spelling
    EXPECT_EQ(GetDlgItem(f.window, 5), edit);
    EXPECT_EQ(GetDlgCtrlID(edit), 5);
    EXPECT_EQ(GetParent(inner), edit);
    EXPECT_EQ(GetWindow(tooltip, GW_OWNER), f.window);
    EXPECT_EQ(GetMenu(f.window), menu);
    EXPECT_EQ(
        CreateWindowExW(0, L"Edit", L"", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr); // a child needs a parent

    std::vector<HWND> visited;
    // The callback returns 1 to go on. The walk also reaches the grandchild inner, after its
    // parent edit.
    EnumChildWindows(
        f.window,
        [](HWND w, LPARAM list) {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(w);
            return 1;
        },
        reinterpret_cast<LPARAM>(&visited));
    EXPECT_EQ(visited, (std::vector<HWND>{edit, inner})); // the tooltip is no child

    ASSERT_TRUE(DestroyWindow(f.window));
    for (const HWND gone : {f.window, edit, inner, tooltip})
        EXPECT_FALSE(IsWindow(gone));
    EXPECT_FALSE(IsMenu(menu));
    EXPECT_FALSE(DestroyWindow(f.window));
    EXPECT_EQ(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0), 0); // stale handles are refused
}

// Narrow texts are converted through the current code page on the way in and on the way out, and
// narrow lengths count bytes: 6 here for six characters.
TEST(WindowModel, TextsPassThroughTheAnsiCodePage) {
    Frame f;
    const HWND edit = f.child(L"Edit", 0, 5);
    SetAnsiCodePage(1251);
    ASSERT_TRUE(SetWindowTextA(edit, "\xcf\xf0\xe8\xe2\xe5\xf2")); // Привет in 1251
    EXPECT_EQ(WindowText(edit), L"Привет");
    char narrow[4];
    EXPECT_EQ(GetWindowTextA(edit, narrow, 4), 3); // cut to fit with the terminator
    EXPECT_STREQ(narrow, "\xcf\xf0\xe8");
    EXPECT_EQ(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0), 6);
    EXPECT_EQ(SetAnsiCodePage(12345), 1251); // refused, the previous stays
    EXPECT_EQ(GetAnsiCodePage(), 1251);

    // Double-byte texts are cut where a character ends.
    SetAnsiCodePage(932);
    // Each of the three characters takes two bytes in 932. A 4-byte buffer has room for 3 bytes,
    // but the third would split a character, so only 2 are copied.
    ASSERT_TRUE(SetWindowTextW(edit, L"日本語"));
    EXPECT_EQ(GetWindowTextA(edit, narrow, 4), 2);
    EXPECT_STREQ(narrow, "\x93\xfa");

    // The frame cleared the journal, so its first entry is the narrow SetWindowTextA, recorded as
    // WM_SETTEXT with the text already wide.
    const auto& journal = MessageJournal();
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front().message, WM_SETTEXT);
    EXPECT_EQ(journal.front().window, edit);
    EXPECT_EQ(journal.front().text, L"Привет");
}

// The same steps run on both classes, each tuple giving that class's message codes. Adding returns
// the new item's index. Selecting 7 of 2 items fails, and the next select of 1 still works. Item 1
// is 9 bytes long: eight for "Exhaust " and one for the last character in code page 1252.
TEST(WindowModel, ListAndComboBoxesKeepTheirItems) {
    Frame f;
    for (const auto& [cls, add, select, count, get, length] :
         {std::tuple{L"ListBox", LB_ADDSTRING, LB_SETCURSEL, LB_GETCOUNT, LB_GETTEXT,
                     LB_GETTEXTLEN},
          std::tuple{L"ComboBox", CB_ADDSTRING, CB_SETCURSEL, CB_GETCOUNT, CB_GETLBTEXT,
                     CB_GETLBTEXTLEN}}) {
        const HWND box = f.child(cls, 0, 9);
        EXPECT_EQ(SendMessageW(box, add, 0, reinterpret_cast<LPARAM>(L"Supply")), 0);
        EXPECT_EQ(SendMessageA(box, add, 0, reinterpret_cast<LPARAM>("Exhaust \xe4")), 1);
        EXPECT_EQ(SendMessageW(box, count, 0, 0), 2);
        EXPECT_EQ(SendMessageW(box, select, 1, 0), 1);
        EXPECT_EQ(SendMessageW(box, select, 7, 0), LB_ERR);
        EXPECT_EQ(SendMessageW(box, select, 1, 0), 1);
        char item[16];
        EXPECT_EQ(SendMessageA(box, length, 1, 0), 9);
        EXPECT_EQ(SendMessageA(box, get, 1, reinterpret_cast<LPARAM>(item)), 9);
        EXPECT_STREQ(item, "Exhaust \xe4");
        // Index 2 is past the last item, so nothing is copied and LB_ERR comes back.
        EXPECT_EQ(SendMessageW(box, get, 2, reinterpret_cast<LPARAM>(item)), LB_ERR);
        DestroyWindow(box);
    }
}

// The order of clicks matters. The three-state box goes from unchecked to checked to indeterminate
// over two clicks. a is clicked before b in the same group, so b's click clears a. other, marked
// WS_GROUP, starts a group of its own and keeps its check.
TEST(WindowModel, ClicksCheckButtonsAndTellTheParent) {
    Frame f;
    const HWND check = f.child(L"Button", BS_AUTOCHECKBOX, 1);
    const HWND three = f.child(L"Button", BS_AUTO3STATE, 2);
    const HWND a = f.child(L"Button", BS_AUTORADIOBUTTON | WS_GROUP, 3);
    const HWND b = f.child(L"Button", BS_AUTORADIOBUTTON, 4);
    const HWND other = f.child(L"Button", BS_AUTORADIOBUTTON | WS_GROUP, 5);
    const HWND push = f.child(L"Button", BS_PUSHBUTTON, 6);

    ClickButton(check);
    ClickButton(three);
    ClickButton(three);
    ClickButton(other);
    ClickButton(a);
    ClickButton(b);
    // Each click tells the parent with WM_COMMAND, carrying the control ID in the low word,
    // BN_CLICKED in the high word and the control's handle in lParam. The last one is b's, with ID
    // 4.
    const SentMessage last = MessageJournal().back();
    EXPECT_EQ(last.window, f.window);
    EXPECT_EQ(last.message, WM_COMMAND);
    EXPECT_EQ(last.wParam, MAKEWPARAM(4, BN_CLICKED));
    EXPECT_EQ(last.lParam, reinterpret_cast<LPARAM>(b));
    EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(three, BM_GETCHECK, 0, 0), BST_INDETERMINATE);
    EXPECT_EQ(SendMessageW(a, BM_GETCHECK, 0, 0), BST_UNCHECKED); // b took the group's check
    EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(other, BM_GETCHECK, 0, 0), BST_CHECKED); // another group

    // A disabled button refuses the click and sends nothing, so the journal keeps its length.
    EnableWindow(push, false);
    const size_t sent = MessageJournal().size();
    EXPECT_FALSE(ClickButton(push));
    EXPECT_EQ(MessageJournal().size(), sent);
}

TEST(WindowModel, EditsKeepTheirLimitAndChangeMarkAndTheFocusMoves) {
    Frame f;
    const HWND edit = f.child(L"Edit", 0, 1);
    const HWND check = f.child(L"Button", BS_AUTOCHECKBOX, 2);
    // The limit of 4 holds for typing: of "abcdef" only four characters stay, and typing sets the
    // change mark.
    SendMessageW(edit, EM_LIMITTEXT, 4, 0);
    EXPECT_TRUE(TypeText(edit, L"abcdef"));
    EXPECT_EQ(WindowText(edit), L"abcd");
    EXPECT_EQ(SendMessageW(edit, EM_GETMODIFY, 0, 0), 1);
    SetWindowTextW(edit, L"set by the program"); // no limit, no change mark
    EXPECT_EQ(WindowText(edit), L"set by the program");
    EXPECT_EQ(SendMessageW(edit, EM_GETMODIFY, 0, 0), 0);
    EXPECT_FALSE(TypeText(check, L"x"));

    EXPECT_TRUE(CheckDlgButton(f.window, 2, BST_CHECKED));
    EXPECT_EQ(IsDlgButtonChecked(f.window, 2), static_cast<unsigned>(BST_CHECKED));
    // No control has ID 9, so nothing is checked and the call fails.
    EXPECT_FALSE(CheckDlgButton(f.window, 9, BST_CHECKED));

    SetFocus(edit);
    EXPECT_EQ(SetFocus(nullptr), edit); // no window: the focus stays
    EXPECT_EQ(GetFocus(), edit);
    // Destroying the window that has the focus leaves no window focused.
    DestroyWindow(edit);
    EXPECT_EQ(GetFocus(), nullptr);
}

// The frame is 3 pixels on each side and the caption is 22 pixels high, so the client is 300 - 6 =
// 294 wide and 200 - 6 - 22 = 172 high. The edit at 10, 20 in the client lies on the screen at 100
// + 3 + 10 = 113 and 50 + 3 + 22 + 20 = 95, and reaches 113 + 80 = 193 and 95 + 20 = 115.
TEST(WindowModel, RectanglesFollowFramesCaptionsAndParents) {
    Frame f;
    const HWND edit = f.child(L"Edit", 0, 5, 10, 20);
    RECT r;
    ASSERT_TRUE(GetWindowRect(f.window, &r));
    EXPECT_EQ(r, (RECT{100, 50, 400, 250}));
    ASSERT_TRUE(GetClientRect(f.window, &r));
    EXPECT_EQ(r, (RECT{0, 0, 294, 172})); // 3-pixel frame, 22-pixel caption
    ASSERT_TRUE(GetWindowRect(edit, &r));
    EXPECT_EQ(r, (RECT{113, 95, 193, 115}));
    POINT p[2] = {{r.left, r.top}, {r.right, r.bottom}};
    MapWindowPoints(nullptr, f.window, p, 2);
    EXPECT_EQ(p[0], (POINT{10, 20}));

    ClearMessageJournal();
    // Resizing to 400 x 300 sends one WM_SIZE carrying the new client size, 400 - 6 = 394 by 300 -
    // 28 = 272.
    ASSERT_TRUE(SetWindowPos(f.window, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER));
    ASSERT_EQ(MessageJournal().size(), 1u);
    EXPECT_EQ(MessageJournal()[0].message, WM_SIZE);
    EXPECT_EQ(MessageJournal()[0].lParam, MAKELPARAM(394, 272));
    ASSERT_TRUE(SetWindowPos(f.window, nullptr, 5, 5, 0, 0, SWP_NOSIZE));
    EXPECT_EQ(MessageJournal().size(), 1u); // a move alone sends no WM_SIZE
}

// Saving writes left, top, width and height as one text, and the show state as a number. Restoring
// reads them back and places the window, so "20 30 640 480" gives the rectangle 20, 30, 660, 510.
TEST(WindowModel, WindowPositionsAreSavedAndRestoredThroughTheSettings) {
    velkora::test::SettingsSandbox sandbox;
    Reg_Init(nullptr, nullptr, nullptr);
    Frame f;
    ASSERT_EQ(Reg_SetWindowPos(nullptr, "Main", f.window), 1);
    EXPECT_STREQ(Reg_GetStringAtt(nullptr, "Main\\Position", ""), "100 50 300 200");
    EXPECT_STREQ(Reg_GetStringAtt(nullptr, "Main\\Show", ""), "5");

    Reg_SetStringAtt(nullptr, "Main\\Position", "20 30 640 480");
    Reg_SetStringAtt(nullptr, "Main\\Show", "3");
    ASSERT_EQ(Reg_GetWindowPos(nullptr, "Main", f.window, nullptr, nullptr), 1);
    RECT r;
    GetWindowRect(f.window, &r);
    EXPECT_EQ(r, (RECT{20, 30, 660, 510}));
    // Reg_Close ends the settings session that Reg_Init opened.
    Reg_Close();
}

} // namespace
