#include "PLib/WindowMessages.h"
#include "velkora/PDebug.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowMessages, TableHasEveryRow) {
    const auto names = windowMessageNames();
    ASSERT_EQ(names.size(), 208u);
    EXPECT_STREQ(names.front().name, "WM_NULL");
    EXPECT_STREQ(names.back().name, "WM_USER");
}

TEST(WindowMessages, RowsThatNeedCare) {
    struct Case {
        unsigned message, wParam;
        long lParam;
        const char* text;
    };
    const Case cases[] = {
        {0x0100, 0x41, 0, "WM_KEYFIRST(W=0041, L=00000000)"},
        {0x010F, 0, 0, "WM_IME_COMPOSITION(W=0000, L=00000000)"},
        {0x0200, 1, 0x00050006, "WM_MOUSEFIRST(W=0001, L=00050006)"},
        {0x0209, 0, 0, "WM_MBUTTONDBLCLK(W=0000, L=00000000)"},
        {0x020A, 0, 0, "WM_MOUSEWHEEL(W=0000, L=00000000)"},
        {0x0019, 0, 0, "WM_CTLCOLOR(W=0000, L=00000000)"},
        {0x0109, 0, 0, "WM_WNT_CONVERTREQUESTEX(W=0000, L=00000000)"},
        {0x010C, 0, 0, "WM_INTERIM(W=0000, L=00000000)"},
        {0x0280, 0, 0, "WM_IME_REPORT(W=0000, L=00000000)"},
        {0x0291, 0, 0, "WM_IMEKEYUP(W=0000, L=00000000)"},
        {0x8000, 0, 0, "WM_APP(W=0000, L=00000000)"},
        {0x0400, 0, 0, "WM_USER(W=0000, L=00000000)"},
        {0x9999, 0, 0, "0x9999(W=0000, L=00000000)"},
        {0x0002, 5, 5, "WM_DESTROY()"},
        {0x0006, 2, 0x00010022, "WM_ACTIVATE(WA_CLICKACTIVE, fMinimized=1, hwnd=34)"},
        {0x0006, 7, 0, "WM_ACTIVATE(?, fMinimized=0, hwnd=0)"},
        {0x0007, 12, 0, "WM_SETFOCUS(hwnd=12)"},
        {0x0020, 3, 0x02000001, "WM_SETCURSOR(hwndCursor=3, areacode=1, #msgs=512)"},
        {0x0084, 0, 0x00C80064, "WM_NCHITTEST(xPos=100, yPos=200)"},
        {0x0102, 0x61, static_cast<long>(0xC11E0001u),
         "WM_CHAR(nVkey=97, repeat=1, scan=1E, ext=16777216, alt=0, prevstate=Down, "
         "trans=Released)"},
        {0x0111, 1001, 0x00020456, "WM_COMMAND(idItem=1001, hwndCtl=1110, wNotify=2)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PDebug::GetWindowsMessStr(c.message, c.wParam, c.lParam), c.text);
}

} // namespace
