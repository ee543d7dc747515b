// Painting windows and the mouse: each window's device context (its own
// raster context or the one its host attached), the parts marked to be
// painted again, the capture and the cursor's confinement.
#include "velkora/DeviceContexts.h"
#include "velkora/Drawing.h"
#include "velkora/WindowModel.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace velkora;
using gdi::HDC;
using gdi::POINT;
using gdi::RECT;

namespace {

// A top-level window with a frame and caption: 294 x 172 client pixels.
struct PaintedWindow {
    ~PaintedWindow() { win::DestroyWindow(window); }
    HWND window = win::CreateWindowExW(0, L"Canvas", L"", WS_CAPTION | WS_VISIBLE, 100, 50, 300,
                                       200, nullptr, nullptr, nullptr, nullptr);
};

// Fills the client rectangle `r` of the window's context in red.
void paintRed(HDC dc, const RECT& r) {
    const gdi::HBRUSH red = gdi::CreateSolidBrush(gdi::RGB(255, 0, 0));
    const gdi::HGDIOBJ before = gdi::SelectObject(dc, red);
    gdi::Rectangle(dc, r.left, r.top, r.right, r.bottom);
    gdi::SelectObject(dc, before);
    gdi::DeleteObject(red);
}

} // namespace

TEST(WindowPainting, AWindowPaintsOnItsOwnRasterContextOfTheClientSize) {
    PaintedWindow w;
    const HDC dc = win::GetDC(w.window);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(gdi::GetPixel(dc, 293, 171), gdi::RGB(255, 255, 255));
    EXPECT_EQ(gdi::GetPixel(dc, 294, 0), gdi::CLR_INVALID);
    paintRed(dc, {10, 10, 20, 20});
    // Nested calls hand out the same context; each is matched once.
    EXPECT_EQ(win::GetDC(w.window), dc);
    EXPECT_EQ(win::ReleaseDC(w.window, dc), 1);
    EXPECT_EQ(win::ReleaseDC(w.window, dc), 1);
    EXPECT_EQ(win::ReleaseDC(w.window, dc), 0);
    // The picture stays until the size changes; then the context is new and
    // white, and the window is to be painted again.
    EXPECT_EQ(gdi::GetPixel(win::GetDC(w.window), 15, 15), gdi::RGB(255, 0, 0));
    win::ReleaseDC(w.window, dc);
    ASSERT_TRUE(win::SetWindowPos(w.window, nullptr, 0, 0, 400, 300, SWP_NOMOVE));
    RECT update;
    EXPECT_TRUE(win::GetUpdateRect(w.window, &update));
    EXPECT_EQ(update, (RECT{0, 0, 394, 272}));
    const HDC resized = win::GetDC(w.window);
    EXPECT_EQ(gdi::GetPixel(resized, 15, 15), gdi::RGB(255, 255, 255));
    EXPECT_EQ(gdi::GetPixel(resized, 393, 271), gdi::RGB(255, 255, 255));
    EXPECT_EQ(win::ReleaseDC(w.window, resized), 1);

    // No context for no window, a destroyed one or an empty client area.
    const HWND empty =
        win::CreateWindowExW(0, L"Canvas", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    for (const HWND none : {static_cast<HWND>(nullptr), empty}) {
        errno = 0;
        EXPECT_EQ(win::GetDC(none), nullptr);
        EXPECT_EQ(errno, EINVAL);
    }
    win::DestroyWindow(empty);
    EXPECT_EQ(win::GetDC(empty), nullptr);
    EXPECT_EQ(win::ReleaseDC(empty, resized), 0);
}

TEST(WindowPainting, AHostAttachesTheContextAWindowPaintsOn) {
    PaintedWindow w;
    gdi::OwnedDC host = gdi::CreateRecordingDC({294, 172});
    ASSERT_TRUE(win::AttachWindowDC(w.window, host.get()));
    const HDC dc = win::GetDC(w.window);
    EXPECT_EQ(dc, host.get());
    // Not while the context is out: the painter would lose it.
    EXPECT_FALSE(win::AttachWindowDC(w.window, nullptr));
    gdi::OwnedDC other = gdi::CreateRecordingDC();
    EXPECT_EQ(win::ReleaseDC(w.window, other.get()), 0);
    EXPECT_EQ(win::ReleaseDC(w.window, dc), 1);
    // Detached, the window paints on its own context again.
    ASSERT_TRUE(win::AttachWindowDC(w.window, nullptr));
    const HDC own = win::GetDC(w.window);
    EXPECT_EQ(gdi::GetPixel(own, 0, 0), gdi::RGB(255, 255, 255));
    EXPECT_EQ(win::ReleaseDC(w.window, own), 1);
    EXPECT_TRUE(gdi::RecordedCalls(host.get()).empty());
    EXPECT_FALSE(win::AttachWindowDC(nullptr, host.get()));

    // A window without a client area paints on an attached context alone.
    const HWND empty =
        win::CreateWindowExW(0, L"Canvas", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    win::AttachWindowDC(empty, host.get());
    EXPECT_EQ(win::GetDC(empty), host.get());
    EXPECT_EQ(win::ReleaseDC(empty, host.get()), 1);
    win::DestroyWindow(empty);
}

TEST(WindowPainting, MarkedPartsAddUpUntilTheWindowIsPainted) {
    PaintedWindow w;
    RECT update{1, 2, 3, 4};
    EXPECT_FALSE(win::GetUpdateRect(w.window, &update));
    EXPECT_EQ(update, RECT{});
    const RECT small{10, 10, 20, 20}, reversed{50, 30, 40, 5};
    EXPECT_TRUE(win::InvalidateRect(w.window, &small, false));
    EXPECT_TRUE(win::InvalidateRect(w.window, &reversed, false));
    const RECT outside{400, 0, 500, 50};
    EXPECT_TRUE(win::InvalidateRect(w.window, &outside, true)); // marks nothing
    EXPECT_TRUE(win::GetUpdateRect(w.window, &update));
    EXPECT_EQ(update, (RECT{10, 5, 50, 30}));

    win::PAINTSTRUCT paint;
    const HDC dc = win::BeginPaint(w.window, &paint);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(paint.hdc, dc);
    EXPECT_FALSE(paint.fErase);
    EXPECT_EQ(paint.rcPaint, (RECT{10, 5, 50, 30}));
    EXPECT_FALSE(win::GetUpdateRect(w.window, nullptr));
    EXPECT_TRUE(win::EndPaint(w.window, &paint));
    EXPECT_FALSE(win::EndPaint(w.window, &paint)); // given back already

    // The whole client area, erased; the part beyond it is left out.
    const RECT beyond{-10, 100, 1000, 1000};
    win::InvalidateRect(w.window, &beyond, false);
    win::InvalidateRect(w.window, nullptr, true);
    ASSERT_NE(win::BeginPaint(w.window, &paint), nullptr);
    EXPECT_TRUE(paint.fErase);
    EXPECT_EQ(paint.rcPaint, (RECT{0, 0, 294, 172}));
    win::EndPaint(w.window, &paint);
    // Painting with nothing marked.
    ASSERT_NE(win::BeginPaint(w.window, &paint), nullptr);
    EXPECT_FALSE(paint.fErase);
    EXPECT_EQ(paint.rcPaint, RECT{});
    win::EndPaint(w.window, &paint);

    EXPECT_FALSE(win::InvalidateRect(nullptr, nullptr, true));
    EXPECT_EQ(win::BeginPaint(w.window, nullptr), nullptr);
    EXPECT_EQ(win::BeginPaint(nullptr, &paint), nullptr);
}

TEST(WindowPainting, TheCursorStaysInItsConfinementAndTheCaptureIsReleased) {
    PaintedWindow a, b;
    EXPECT_EQ(win::SetCapture(a.window), nullptr);
    EXPECT_EQ(win::GetCapture(), a.window);
    EXPECT_EQ(win::SetCapture(b.window), a.window);
    EXPECT_EQ(win::SetCapture(nullptr), b.window); // no window: no change
    EXPECT_EQ(win::GetCapture(), b.window);

    win::SetCursorPos(500, -20);
    const RECT area{60, 40, 10, 10}; // any corner order
    EXPECT_TRUE(win::ClipCursor(&area));
    POINT p;
    win::GetCursorPos(&p);
    EXPECT_EQ(p, (POINT{59, 10}));
    win::SetCursorPos(0, 100);
    win::GetCursorPos(&p);
    EXPECT_EQ(p, (POINT{10, 39}));
    RECT confinement;
    EXPECT_TRUE(win::GetClipCursor(&confinement));
    EXPECT_EQ(confinement, (RECT{10, 10, 60, 40}));
    EXPECT_TRUE(win::ClipCursor(nullptr));
    EXPECT_FALSE(win::GetClipCursor(&confinement));
    win::SetCursorPos(500, -20);
    win::GetCursorPos(&p);
    EXPECT_EQ(p, (POINT{500, -20}));

    // A destroyed window loses the capture.
    win::DestroyWindow(b.window);
    EXPECT_EQ(win::GetCapture(), nullptr);
    EXPECT_FALSE(win::ReleaseCapture());
    win::SetCapture(a.window);
    EXPECT_TRUE(win::ReleaseCapture());
    EXPECT_FALSE(win::ReleaseCapture());
    EXPECT_EQ(win::GetCapture(), nullptr);
}
