#include "Gdi/Wgl.h"
#include "Gdi/RasterDC.h"
#include "Gdi/RecordingDC.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cerrno>

using namespace velkora::gdi;

namespace {

PIXELFORMATDESCRIPTOR request(uint32_t flags = PFD_SUPPORT_OPENGL | PFD_DRAW_TO_BITMAP) {
    PIXELFORMATDESCRIPTOR pfd;
    pfd.dwFlags = flags;
    pfd.iPixelType = PFD_TYPE_RGBA;
    return pfd;
}

// A context current on `dc`, deleted at the end.
struct Context {
    explicit Context(HDC dc) {
        const PIXELFORMATDESCRIPTOR pfd = request();
        EXPECT_TRUE(SetPixelFormat(dc, ChoosePixelFormat(dc, &pfd), &pfd));
        hrc = wglCreateContext(dc);
        EXPECT_NE(hrc, 0);
        EXPECT_TRUE(wglMakeCurrent(dc, hrc));
    }
    ~Context() { wglDeleteContext(hrc); }
    HGLRC hrc = 0;
};

} // namespace

TEST(WglTest, PixelFormatsFollowTheDevicesColourDepth) {
    RecordingDC trueColour({64, 48, 96, 96, 24, DT_RASDISPLAY});
    RecordingDC paletted({64, 48, 96, 96, 8, DT_RASDISPLAY});
    const PIXELFORMATDESCRIPTOR pfd = request();
    EXPECT_EQ(ChoosePixelFormat(&trueColour, &pfd), kTrueColourPixelFormat);
    EXPECT_EQ(ChoosePixelFormat(&paletted, &pfd), kPalettePixelFormat);
    PIXELFORMATDESCRIPTOR described;
    EXPECT_EQ(DescribePixelFormat(&paletted, kPalettePixelFormat, sizeof described, &described), 2);
    EXPECT_TRUE(described.dwFlags & PFD_NEED_PALETTE);
    EXPECT_EQ(described.cColorBits, 8);
    // Requests OpenGL cannot serve, and unknown formats, are refused.
    PIXELFORMATDESCRIPTOR indexed = request();
    indexed.iPixelType = PFD_TYPE_COLORINDEX;
    errno = 0;
    EXPECT_EQ(ChoosePixelFormat(&trueColour, &indexed), 0);
    EXPECT_EQ(errno, EINVAL);
    const PIXELFORMATDESCRIPTOR noGl = request(PFD_DRAW_TO_WINDOW);
    EXPECT_EQ(ChoosePixelFormat(&trueColour, &noGl), 0);
    EXPECT_EQ(ChoosePixelFormat(nullptr, &pfd), 0);
    EXPECT_FALSE(SetPixelFormat(&trueColour, 3, &pfd));
    EXPECT_EQ(DescribePixelFormat(&trueColour, 0, sizeof described, &described), 0);
}

TEST(WglTest, ContextsNeedAPixelFormatAndAValidHandle) {
    RecordingDC dc({32, 32, 96, 96, 24, DT_RASDISPLAY});
    errno = 0;
    EXPECT_EQ(wglCreateContext(&dc), 0); // no pixel format yet
    EXPECT_EQ(errno, EINVAL);
    HGLRC stale = 0;
    {
        Context context(&dc);
        stale = context.hrc;
        EXPECT_EQ(wglGetCurrentContext(), stale);
        EXPECT_EQ(wglGetCurrentDC(), &dc);
    }
    // Deleting the current context released it; its handle is stale now.
    EXPECT_EQ(wglGetCurrentContext(), 0);
    errno = 0;
    EXPECT_FALSE(wglMakeCurrent(&dc, stale));
    EXPECT_EQ(errno, EBADF);
    EXPECT_FALSE(wglDeleteContext(stale));
    EXPECT_TRUE(wglMakeCurrent(nullptr, 0));
    EXPECT_FALSE(SwapBuffers(&dc)); // nothing current
}

TEST(WglTest, ThePictureReachesTheDeviceContextUprightAtSwapBuffers) {
    auto dc = RasterDC::create(40, 30);
    // The picture covers the device from its top left whatever the mapping.
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExtEx(80, 60);
    dc->SetViewportExtEx(40, 30);
    dc->SetWindowOrgEx(-10, -10);
    Context context(dc.get());
    // A fresh picture is white.
    EXPECT_TRUE(SwapBuffers(dc.get()));
    EXPECT_EQ(dc->pixel(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(dc->pixel(39, 29), RGB(255, 255, 255));
    // Red in the upper half of OpenGL's viewport (y up) is the upper half
    // of the device (y down).
    glViewport(0, 0, 40, 30);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, 40, 0, 30, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor3f(1, 0, 0);
    glRectf(0, 15, 40, 30);
    EXPECT_EQ(dc->pixel(5, 5), RGB(255, 255, 255)); // nothing before SwapBuffers
    EXPECT_TRUE(SwapBuffers(dc.get()));
    EXPECT_EQ(dc->pixel(5, 5), RGB(255, 0, 0));
    EXPECT_EQ(dc->pixel(5, 25), RGB(0, 0, 255));
    EXPECT_EQ(dc->pixel(39, 0), RGB(255, 0, 0));
    EXPECT_EQ(dc->pixel(0, 29), RGB(0, 0, 255));
}
