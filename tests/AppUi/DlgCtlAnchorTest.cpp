// Controls anchored to the edges of a resizable dialog: the arithmetic as a
// table, a dialog resized through the window system, and record arrays
// without their dialog or end record.
#include "velkora/DynDialog.h"
#include "velkora/WindowModel.h"

#include "AppUi/DlgCtlAnchor.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace velkora::win;
using velkora::gdi::RECT;
using velkora::test::LogCapture;

namespace {

TEST(DlgCtlAnchor, TheRectangleFollowsTheAnchoredEdges) {
    struct Case {
        int left, top, right, bottom; // anchors
        int dx, dy;
        RECT expected; // from 10, 20, 110, 45
    };
    const Case cases[] = {
        {0, 0, 0, 0, 100, 50, {10, 20, 110, 45}},  // none: stays
        {1, 1, 0, 0, 100, 50, {10, 20, 110, 45}},  // left and top: stays
        {1, 0, 1, 0, 100, 50, {10, 20, 210, 45}},  // left and right: stretches
        {0, 0, 1, 0, 100, 50, {110, 20, 210, 45}}, // right: moves
        {0, 0, 0, 1, 100, 50, {10, 70, 110, 95}},  // bottom: moves down
        {0, 1, 0, 1, 100, 50, {10, 20, 110, 95}},  // top and bottom: grows
        {1, 1, 1, 1, -30, -10, {10, 20, 80, 35}},  // all four: shrinks with the dialog
        {0, 0, 1, 1, -30, -10, {-20, 10, 80, 35}}, // right and bottom: moves back
        {1, 0, 1, 0, -150, 0, {10, 20, -40, 45}},  // narrower than the control: no clamp
    };
    for (const Case& c : cases) {
        const DLGCTLANCHOR record{5, c.left, c.top, c.right, c.bottom, 10, 20, 110, 45};
        EXPECT_EQ(velkora::anchoredRect(record, c.dx, c.dy), c.expected)
            << c.left << c.top << c.right << c.bottom << " " << c.dx << "," << c.dy;
    }
}

DLGCTLANCHOR anchors[] = {
    {11, 1, 1, 1, 0}, // the edit box stretches
    {12, 0, 1, 1, 0}, // the button moves right
    {13, 1, 1, 0, 0}, // the label stays
    {0},              // the dialog
    {-1},
};

INT_PTR anchoredDialog(HWND dialog, unsigned message, WPARAM wParam, LPARAM lParam) {
    DlgCtl_Anchor(dialog, message, wParam, lParam, anchors);
    return 0;
}

RECT placeIn(HWND dialog, int id) {
    RECT r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<velkora::gdi::POINT*>(&r), 2);
    return r;
}

TEST(DlgCtlAnchor, ADialogResizedMovesAndStretchesItsControls) {
    void* block = createdyndlg(WS_POPUP | WS_CAPTION | WS_THICKFRAME | DS_SETFONT, 0, 3, 0, 0, 200,
                               100, nullptr, 0, nullptr, 0, "Anchored", "Arial", 8);
    EDITTEXT(11, 10, 10, 120, 12, 0);
    PUSHBUTTON("OK", 12, 140, 10, 50, 14, 0);
    LTEXT("Name", 13, 10, 30, 40, 8, 0);
    const HWND d =
        CreateDialogIndirectParamW(nullptr, block, DYNDLG_BLOCKSIZE, nullptr, anchoredDialog, 0);
    freedyndlg(block);
    ASSERT_NE(d, nullptr);
    RECT window;
    GetWindowRect(d, &window);
    EXPECT_EQ(anchors[3].rcRight - anchors[3].rcLeft, window.right - window.left);
    const RECT edit = placeIn(d, 11), button = placeIn(d, 12), label = placeIn(d, 13);
    EXPECT_EQ(anchors[0].rcLeft, edit.left);
    EXPECT_EQ(anchors[1].rcRight, button.right);

    SetWindowPos(d, nullptr, 0, 0, window.right - window.left + 100,
                 window.bottom - window.top + 40, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(placeIn(d, 11), (RECT{edit.left, edit.top, edit.right + 100, edit.bottom}));
    EXPECT_EQ(placeIn(d, 12),
              (RECT{button.left + 100, button.top, button.right + 100, button.bottom}));
    EXPECT_EQ(placeIn(d, 13), label);

    // Minimised: nothing moves.
    DlgCtl_Anchor(d, WM_SIZE, SIZE_MINIMIZED, 0, nullptr);
    SendMessageW(d, WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_EQ(placeIn(d, 12).left, button.left + 100);
    DestroyWindow(d);
}

TEST(DlgCtlAnchor, RecordsWithoutTheDialogsAreNeverReadPastTheirEnd) {
    LogCapture log;
    // Exactly DLGCTLANCHOR_MAX records, none of them the dialog's or an end:
    // a read past them is a fault the sanitizer reports.
    std::vector<DLGCTLANCHOR> block(DLGCTLANCHOR_MAX, {5, 1, 1, 1, 1, 1, 2, 3, 4});
    DLGCTLANCHOR* records = block.data();
    const HWND frame = CreateWindowExW(0, L"Frame", L"", WS_CAPTION, 0, 0, 200, 100, nullptr,
                                       nullptr, nullptr, nullptr);
    EXPECT_EQ(DlgCtl_Anchor(frame, WM_INITDIALOG, 0, 0, records), 0);
    EXPECT_EQ(DlgCtl_Anchor(frame, WM_SIZE, SIZE_RESTORED, 0, records), 0);
    EXPECT_EQ(log.count("Error"), 2u);
    EXPECT_TRUE(log.contains("DlgCtl_Anchor: i >= 100"));
    EXPECT_EQ(records[0].rcRight, 3); // nothing stored

    // An end record before the dialog's: reported, nothing stored.
    records[2] = {-1};
    DlgCtl_Anchor(frame, WM_INITDIALOG, 0, 0, records);
    EXPECT_TRUE(log.contains("DlgCtl_Anchor: no record for the dialog window"));
    EXPECT_EQ(records[0].rcRight, 3);
    DestroyWindow(frame);
}

} // namespace
