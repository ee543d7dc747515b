// The drawing engine on a window as a host drives it through the public
// headers alone: a rubber-band selection with the window model's cursor and
// capture picks the objects inside the frame, and a zoom to the frame
// makes it fill the window.
#include <velkora/DeviceContexts.h>
#include <velkora/PDraw.h>
#include <velkora/WindowModel.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using velkora::gdi::POINT;
using velkora::gdi::RECT;
namespace gdi = velkora::gdi;
namespace win = velkora::win;

// The window's client area: 240 x 160 pixels at 203, 125 on the screen.
constexpr RECT kClient{0, 0, 240, 160};
constexpr POINT kClientOnScreen{203, 125};

// A drawing seen from above, one pixel a world unit, world 0, 0 in the
// middle of the window; three cubes of 20 units, two in the upper left and
// one in the lower right.
struct HostDrawing {
    HostDrawing() {
        const double devMin[3] = {0, 0, 0}, devMax[3] = {240, 160, 0};
        const double centre[3] = {0, 0, 0}, dir[3] = {0, 0, -1}, up[3] = {0, 1, 0};
        draw.SetDevice(devMin, devMax, 1);
        draw.SetScale(1);
        draw.SetViewpoint(centre, dir, up);
        for (const auto& at : {Cube{-80, 40}, Cube{-40, 20}, Cube{80, -40}})
            cubes.push_back(cube(at));
    }
    ~HostDrawing() { win::DestroyWindow(window); }

    struct Cube {
        double x, y;
    };
    long cube(Cube at) {
        const long h = draw.CreateObj();
        const double ecs[4][4] = {{1, 0, 0, at.x}, {0, 1, 0, at.y}, {0, 0, 1, 0}, {0, 0, 0, 1}};
        const double size[3] = {20, 20, 20};
        draw.SetIntAtt(h, DRATT_PRIMTYPE, p3dCube);
        draw.SetCSAtt(h, DRATT_ECS, ecs);
        draw.SetAtt(h, DRATT_DIM, size, sizeof size);
        draw.MinMaxSetECSCube(h, size);
        return h;
    }

    // The objects wholly inside `r` (client pixels).
    std::vector<long> inside(const RECT& r) {
        Pvector<long, 32> hits;
        draw.FindObjsAtPos(r, DR_HIT_WINDOW, hits);
        return std::vector<long>(&hits[0], &hits[0] + hits.count());
    }

    // The device box of an object in the current view.
    DR_MINMAXPOINT deviceBox(long h) {
        draw.MinMaxUpdateAllObjects(true, nullptr, true, nullptr, true, nullptr);
        int size = 0;
        DR_MINMAXPOINTS boxes;
        std::memcpy(&boxes, draw.GetAtt(h, DRATT_MINMAX, &size), sizeof boxes);
        return boxes.DCS;
    }

    // Pixels of the window's picture along a row that are not white.
    int inkedAlong(int y, int fromX, int toX) {
        const gdi::HDC dc = win::GetDC(window);
        int n = 0;
        for (int x = fromX; x < toX; ++x)
            n += gdi::GetPixel(dc, x, y) != gdi::RGB(255, 255, 255);
        win::ReleaseDC(window, dc);
        return n;
    }

    HWND window = win::CreateWindowExW(0, L"DrawingView", L"Drawing", WS_CAPTION | WS_VISIBLE, 200,
                                       100, 246, 188, nullptr, nullptr, nullptr, nullptr);
    PDraw draw{1, DR_MODE_HDC, DR_MODE_HDC};
    std::vector<long> cubes;
};

} // namespace

TEST(WindowHost, ARubberBandSelectsAndTheZoomFillsTheWindowWithIt) {
    HostDrawing host;
    RECT client;
    ASSERT_TRUE(win::GetClientRect(host.window, &client));
    ASSERT_EQ(client, kClient);
    host.draw.SetHWND(host.window);

    // The host's window gets the mouse messages; the cursor starts at client
    // 20, 20 and is held inside the client area while the band is drawn.
    win::SetCursorPos(kClientOnScreen.x + 20, kClientOnScreen.y + 20);
    ASSERT_EQ(host.draw.SelectAreaStart(host.window, 0), 0);
    EXPECT_EQ(win::GetCapture(), host.window);
    RECT confinement;
    ASSERT_TRUE(win::GetClipCursor(&confinement));
    EXPECT_EQ(confinement, (RECT{203, 125, 443, 285}));
    win::SetCursorPos(0, 1000);
    POINT cursor;
    win::GetCursorPos(&cursor);
    EXPECT_EQ(cursor, (POINT{203, 284}));
    EXPECT_GT(host.inkedAlong(20, 0, 240), 60); // the crosshair

    EXPECT_EQ(host.draw.SelectAreaOnMouseMove(host.window, 20, 20), 1);
    EXPECT_EQ(host.draw.SelectAreaOnLButtonDown(host.window, 20, 20), 1);
    EXPECT_EQ(host.draw.SelectAreaOnMouseMove(host.window, 110, 90), 1);
    EXPECT_GT(host.inkedAlong(20, 20, 110), 20); // the frame's top edge
    EXPECT_EQ(host.draw.SelectAreaOnLButtonUp(host.window, 110, 90), 1);
    const RECT band = host.draw.SelectAreaGetRectangle();
    EXPECT_EQ(band, (RECT{20, 20, 110, 90}));
    EXPECT_EQ(host.draw.SelectAreaEnd(host.window), 0);
    EXPECT_EQ(win::GetCapture(), nullptr);
    EXPECT_FALSE(win::GetClipCursor(&confinement));
    EXPECT_EQ(host.inkedAlong(20, 0, 240), 0); // nothing left behind

    // The two cubes in the upper left lie inside the band.
    const std::vector<long> selected = host.inside(band);
    EXPECT_EQ(selected, (std::vector<long>{host.cubes[0], host.cubes[1]}));

    // Zoomed to the band, whose middle (65, 55) moves to the window's and
    // which grows by 160 / 70 to fill its height: just the selection shows.
    ASSERT_EQ(host.draw.ZoomWindow(host.window, band), 0);
    const double k = 160.0 / 70;
    const DR_MINMAXPOINT first = host.deviceBox(host.cubes[0]);
    EXPECT_NEAR(first.min[0], 120 + (30 - 65) * k, 1e-9);
    EXPECT_NEAR(first.max[0], 120 + (50 - 65) * k, 1e-9);
    EXPECT_NEAR(first.min[1], 80 + (30 - 55) * k, 1e-9);
    EXPECT_NEAR(first.max[1], 80 + (50 - 55) * k, 1e-9);
    EXPECT_EQ(host.inside(kClient), selected);
    // The window is to be painted again, on its background erased.
    win::PAINTSTRUCT paint;
    ASSERT_NE(win::BeginPaint(host.window, &paint), nullptr);
    EXPECT_TRUE(paint.fErase);
    EXPECT_EQ(paint.rcPaint, kClient);
    EXPECT_TRUE(win::EndPaint(host.window, &paint));
}
