#include "Gdi/RasterDC.h"
#include "support/LogCapture.h"
#include "velkora/PDraw.h"
#include "velkora/WindowModel.h"

#include <gtest/gtest.h>

using namespace velkora;
using gdi::RECT;

namespace {

// A captioned window whose client area of 120 x 80 pixels lies at 103, 75 on
// the screen, showing a picture, and a drawing state.
struct Selection : ::testing::Test {
    Selection() : dc(gdi::RasterDC::create(120, 80)), draw(1, DR_MODE_HDC, DR_MODE_HDC) {
        const gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::RGB(30, 120, 200));
        dc->SelectObject(brush);
        dc->Rectangle(20, 10, 90, 60);
        dc->SelectObject(gdi::GetStockObject(gdi::WHITE_BRUSH));
        gdi::DeleteObject(brush);
        win::AttachWindowDC(window, dc.get());
        picture = dc->bitmap().rgb;
    }
    ~Selection() override { win::DestroyWindow(window); }
    // The pixels that differ from the picture.
    int changed() {
        const gdi::Bitmap now = dc->bitmap();
        int n = 0;
        for (size_t i = 0; i < now.rgb.size(); i += 3)
            n += now.rgb[i] != picture[i] || now.rgb[i + 1] != picture[i + 1] ||
                 now.rgb[i + 2] != picture[i + 2];
        return n;
    }
    bool changedAt(int x, int y) {
        const gdi::Bitmap now = dc->bitmap();
        const size_t i = (size_t(y) * 120 + size_t(x)) * 3;
        return now.rgb[i] != picture[i] || now.rgb[i + 1] != picture[i + 1] ||
               now.rgb[i + 2] != picture[i + 2];
    }
    // How many of the pixels along a row or column differ.
    int changedAlong(bool row, int at, int from, int to) {
        int n = 0;
        for (int k = from; k < to; ++k)
            n += row ? changedAt(k, at) : changedAt(at, k);
        return n;
    }

    std::unique_ptr<gdi::RasterDC> dc;
    HWND window = win::CreateWindowExW(0, L"Picture", L"", WS_CAPTION, 100, 50, 126, 108, nullptr,
                                       nullptr, nullptr, nullptr);
    PDraw draw;
    std::vector<uint8_t> picture;
};

} // namespace

TEST_F(Selection, CrosshairAndFrameFollowTheMouseAndLeaveNothingBehind) {
    win::SetCursorPos(133, 95); // 30, 20 in the client area
    EXPECT_EQ(draw.SelectAreaStart(window, 7), 0);
    EXPECT_EQ(win::GetCapture(), window);
    RECT confinement;
    ASSERT_TRUE(win::GetClipCursor(&confinement));
    EXPECT_EQ(confinement, (RECT{103, 75, 223, 155}));
    // The dotted crosshair through the cursor across the whole window.
    EXPECT_GT(changedAlong(false, 30, 0, 80), 20);
    EXPECT_GT(changedAlong(true, 20, 0, 120), 30);
    EXPECT_EQ(changed(),
              changedAlong(false, 30, 0, 80) + changedAlong(true, 20, 0, 120) - changedAt(30, 20));

    EXPECT_EQ(draw.SelectAreaOnMouseMove(window, 50, 40), 1);
    EXPECT_EQ(changedAlong(false, 30, 0, 80), changedAt(30, 40));
    EXPECT_GT(changedAlong(false, 50, 0, 80), 20);
    EXPECT_EQ(draw.SelectAreaOnLButtonDown(window, 50, 40), 1);
    EXPECT_EQ(changed(), 0);

    // The frame from the first corner to the cursor, in either direction.
    EXPECT_EQ(draw.SelectAreaOnMouseMove(window, 10, 70), 1);
    EXPECT_GT(changedAlong(true, 40, 10, 50), 10);
    EXPECT_GT(changedAlong(false, 10, 40, 70), 10);
    EXPECT_EQ(changedAlong(true, 30, 0, 120), 0);
    // Coordinates of mouse messages are 16-bit: 65535 is -1, held at the edge.
    EXPECT_EQ(draw.SelectAreaOnMouseMove(window, 65535, 65535), 1);
    EXPECT_EQ(draw.SelectAreaGetRectangle(), (RECT{0, 0, 50, 40}));
    EXPECT_EQ(draw.SelectAreaOnMouseMove(window, 100, 60), 1);
    EXPECT_EQ(draw.SelectAreaOnLButtonUp(window, 100, 60), 1);
    EXPECT_EQ(changed(), 0);
    EXPECT_EQ(draw.SelectAreaGetRectangle(), (RECT{50, 40, 100, 60}));

    EXPECT_EQ(draw.SelectAreaEnd(window), 0);
    EXPECT_EQ(win::GetCapture(), nullptr);
    EXPECT_FALSE(win::GetClipCursor(&confinement));
    // Idle again: the messages are not the selection's.
    EXPECT_EQ(draw.SelectAreaOnMouseMove(window, 5, 5), 0);
    EXPECT_EQ(draw.SelectAreaOnLButtonDown(window, 5, 5), 0);
    EXPECT_EQ(draw.SelectAreaOnLButtonUp(window, 5, 5), 0);
    EXPECT_EQ(win::ReleaseDC(window, dc.get()), 0); // every GetDC was matched
}

TEST_F(Selection, APressBeforeAMoveOrOutsideTheWindowCancels) {
    win::SetCursorPos(133, 95);
    draw.SelectAreaStart(window, 0);
    EXPECT_EQ(draw.SelectAreaOnLButtonDown(window, 30, 20), 2);
    EXPECT_EQ(changed(), 0);
    EXPECT_EQ(draw.SelectAreaOnMouseMove(window, 40, 40), 0);
    draw.SelectAreaEnd(window);

    draw.SelectAreaStart(window, 0);
    draw.SelectAreaOnMouseMove(window, 40, 40);
    EXPECT_EQ(draw.SelectAreaOnLButtonDown(window, 500, 40), 2);
    EXPECT_EQ(changed(), 0);
    draw.SelectAreaEnd(window);

    // Ending while the frame shows erases it.
    draw.SelectAreaStart(window, 0);
    draw.SelectAreaOnMouseMove(window, 40, 40);
    draw.SelectAreaOnLButtonDown(window, 40, 40);
    draw.SelectAreaOnMouseMove(window, 80, 70);
    EXPECT_GT(changed(), 0);
    draw.SelectAreaEnd(window);
    EXPECT_EQ(changed(), 0);
}

TEST_F(Selection, AWindowWithoutADeviceContextIsReported) {
    test::LogCapture log;
    const HWND bare =
        win::CreateWindowExW(0, L"Bare", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(draw.SelectAreaStart(bare, 0), 0);
    EXPECT_TRUE(log.contains("PDraw::selectAreaInitDrawHDC() : GetDC() failed"));
    draw.SelectAreaEnd(bare);
    win::DestroyWindow(bare);
    EXPECT_EQ(draw.SelectAreaStart(nullptr, 0), -1);
}
