#include "Gdi/MetafileDC.h"
#include "Gdi/RasterDC.h"
#include "Gdi/RecordingDC.h"
#include "Gdi/WmfRecords.h"

#include <gtest/gtest.h>

using namespace velkora::gdi;

namespace {

// A picture with a different colour in every pixel.
std::unique_ptr<RasterDC> colourfulPicture() {
    auto dc = RasterDC::create(40, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            dc->SetPixel(x, y, RGB(uint8_t(x * 6), uint8_t(y * 8), uint8_t(x * y)));
    return dc;
}

} // namespace

TEST(RasterOpTest, XorFiguresDrawnTwiceLeaveThePictureAsItWas) {
    auto dc = colourfulPicture();
    const Bitmap before = dc->bitmap();
    EXPECT_EQ(dc->SetROP2(R2_XORPEN), R2_COPYPEN);
    const HPEN dotted = CreatePen(PS_DOT, 0, RGB(0, 0, 0));
    const HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(200, 10, 90));
    dc->SelectObject(dotted);
    dc->SelectObject(hatch);
    const POINT slanted[3] = {{2, 3}, {37, 11}, {20, 27}};
    const auto figures = [&] {
        dc->Rectangle(5, 4, 30, 20);
        dc->MoveToEx(35, 0);
        dc->LineTo(35, 30);
        dc->Polygon(slanted, 3);
    };
    figures();
    const Bitmap drawn = dc->bitmap();
    // Below the triangle the line stands alone: its black dots change
    // nothing, the white background colour of its gaps inverts.
    int kept = 0, inverted = 0;
    for (int y = 14; y < 30; ++y) {
        const COLORREF was = before.at(35, y), now = drawn.at(35, y);
        kept += now == was;
        inverted += now == (was ^ 0xFFFFFFu);
    }
    EXPECT_GE(kept, 4);
    EXPECT_GE(inverted, 4);
    EXPECT_EQ(kept + inverted, 16);
    figures();
    EXPECT_EQ(dc->bitmap().rgb, before.rgb);
    DeleteObject(dotted);
    DeleteObject(hatch);
}

TEST(RasterOpTest, EveryBinaryOperationFollowsItsTruthTable) {
    // Pen 0x0F0 (as 0xF0 per channel) against a destination of 0xCC: the
    // result is the operation's truth table, bit 2·pen + destination.
    for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
        auto dc = RasterDC::create(4, 4);
        dc->SetPixel(1, 1, RGB(0xCC, 0xCC, 0xCC));
        const HPEN pen = CreatePen(PS_SOLID, 0, RGB(0xF0, 0xF0, 0xF0));
        dc->SelectObject(pen);
        dc->SetROP2(rop);
        dc->MoveToEx(0, 1);
        dc->LineTo(4, 1);
        unsigned expected = 0;
        for (int bit = 0; bit < 8; ++bit) {
            const int p = (0xF0 >> bit) & 1, d = (0xCC >> bit) & 1;
            expected |= ((unsigned(rop - 1) >> (2 * p + d)) & 1u) << bit;
        }
        EXPECT_EQ(GetRValue(dc->pixel(1, 1)), expected) << rop;
        EXPECT_EQ(dc->pixel(1, 2), RGB(255, 255, 255)) << rop;
        DeleteObject(pen);
    }
}

TEST(RasterOpTest, TheOperationIsStateRecordedAndWritten) {
    RecordingDC journal;
    EXPECT_EQ(journal.SetROP2(0), 0);
    EXPECT_EQ(journal.SetROP2(17), 0);
    EXPECT_EQ(journal.GetROP2(), R2_COPYPEN);
    journal.SaveDC();
    journal.SetROP2(R2_NOT);
    journal.RestoreDC(-1);
    EXPECT_EQ(journal.GetROP2(), R2_COPYPEN);
    EXPECT_NE(journal.journalText().find("SetROP2(6)"), std::string::npos) << journal.journalText();

    MetafileDC metafile({100, 100, 96, 96, 24, DT_RASDISPLAY});
    metafile.SetROP2(R2_XORPEN);
    const std::vector<uint8_t> bytes = metafile.close();
    // The record after the 18-byte header: size 4 words, META_SETROP2, R2_XORPEN.
    ASSERT_GE(bytes.size(), 26u);
    EXPECT_EQ(bytes[22] | bytes[23] << 8, wmf::META_SETROP2);
    EXPECT_EQ(bytes[24], R2_XORPEN);
}
