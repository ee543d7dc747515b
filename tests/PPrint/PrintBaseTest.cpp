#include "PPrint/PrintBase.h"
#include "PLib/StorageIO.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using velkora::test::LogCapture;

class Recorder : public ::testing::Test {
protected:
    Recorder()
        : sio_(StorageIO::Get(STORAGE_IO_MEMORY)),
          writer_(static_cast<PPrintBase*>(PPrint::Get(PPRINTER_PDF, sio_.get()))) {}

    PPrintBase& w() { return *writer_; }
    int count(PPrintCommandType type) const {
        int n = 0;
        for (const auto& c : writer_->body())
            n += c->CommandType == type;
        return n;
    }
    const PPrint_Command& last() const { return *writer_->body().back(); }
    int useFont() {
        const int font = w().CreatePFont("Helvetica", 10, 0);
        w().SetFont(font);
        return font;
    }

    std::unique_ptr<StorageIO> sio_;
    std::unique_ptr<PPrintBase> writer_;
};

TEST(PPrintGetTest, NullStreamAndUnknownTypeGiveNoWriter) {
    std::unique_ptr<StorageIO> sio(StorageIO::Get(STORAGE_IO_MEMORY));
    EXPECT_EQ(PPrint::Get(static_cast<PPrinterType>(3), sio.get()), nullptr);
    LogCapture log;
    EXPECT_EQ(PPrint::Get(PPRINTER_PDF, nullptr), nullptr);
    EXPECT_TRUE(log.contains("PPrint::Get _sio == NULL "));
    PPrintSettingsHolder holder(nullptr);
    EXPECT_EQ(log.count("Warning"), 1u);
}

TEST_F(Recorder, TabTable) {
    LogCapture log;
    EXPECT_EQ(w().SetTabTable(nullptr, 0), -5002);
    EXPECT_EQ(w().GetTabPPU(0), 0); // without tabs everything goes to 0
    EXPECT_EQ(w().GetTabAt(500), 0);
    const int tabs[] = {100, 400};
    ASSERT_EQ(w().SetTabTable(tabs, 2), 0);
    const int reversed[] = {100, 50};
    EXPECT_EQ(w().SetTabTable(reversed, 2), -5003);
    EXPECT_TRUE(log.contains("Reversed tab positions. TabTable[2]"));
    EXPECT_EQ(w().GetTabCount(), 2);
    EXPECT_EQ(w().GetTabPPU(1), 400);
    EXPECT_EQ(w().GetTabPPU(2), w().GetPrintableWidth()); // the entry after the last tab
    EXPECT_EQ(w().GetTabPPU(3), -5014);
    EXPECT_TRUE(log.contains("PPrint: Wrong tab number \"GetTabPos\" 3 [0..2]"));
    EXPECT_EQ(w().GetTabAt(150), 1);
    EXPECT_EQ(w().GetTabAt(9999), 1);
}

TEST_F(Recorder, TextKeepsTheTabPositionItWasRecordedAt) {
    useFont();
    const int first[] = {100};
    const int second[] = {500};
    w().SetTabTable(first, 1);
    w().NewPage();
    w().PrintText(0, 0, "a");
    w().SetTabTable(second, 1);
    w().PrintText(0, 0, "b");
    const auto& body = w().body();
    EXPECT_EQ(static_cast<const PPrint_Text&>(*body[body.size() - 2]).x, 100);
    EXPECT_EQ(static_cast<const PPrint_Text&>(*body.back()).x, 500);
}

TEST_F(Recorder, FontsAreSharedPerNameSizeStyleAndCodePage) {
    const int a = w().CreatePFont("Helvetica", 10, 1);
    EXPECT_GT(a, 0);
    EXPECT_EQ(w().CreatePFont("Helvetica", 10, 1), a);
    EXPECT_NE(w().CreatePFont("Helvetica", 10, 0), a);
    w().SetCodePage(1251);
    EXPECT_NE(w().CreatePFont("Helvetica", 10, 1), a);
    LogCapture log;
    EXPECT_EQ(w().SetFont(99), -5005);
    EXPECT_EQ(w().SetFont(a), 0);
    EXPECT_EQ(w().SetFont(a), a);
}

TEST_F(Recorder, RefusedCallsLeaveTheDocumentAsItWas) {
    LogCapture log;
    EXPECT_EQ(w().PrintText(0, 0, "x"), -5006);
    useFont();
    const size_t before = w().body().size();
    EXPECT_EQ(w().PrintText(0, PPRINT_TEXT_VERTICAL, "x"), -5015);
    EXPECT_EQ(w().PrintText(5, 0, "x"), -5014);
    EXPECT_EQ(w().DrawLine(0, 0, 1, 1), -5008);
    EXPECT_EQ(w().DrawText(0, 0, 0, "x"), -5008);
    EXPECT_EQ(w().StopDrawing(), -5008);
    EXPECT_EQ(w().NewLine(0), -5016);
    EXPECT_EQ(w().PopSettings(), -5017);
    EXPECT_EQ(w().SetCodePage(1255), -5018);
    EXPECT_EQ(w().SetCodePage(874), -5018);
    EXPECT_EQ(w().codePage(), 1252);
    EXPECT_EQ(w().body().size(), before);
    ASSERT_EQ(w().StartDrawing(0, 100, 100), 0);
    EXPECT_LT(w().StartDrawing(0, 100, 100), 0);
    EXPECT_TRUE(log.contains("PPrint: Drawing already started. Function \"StartDrawing\""));
    EXPECT_EQ(w().PrintText(0, 0, "x"), -5007);
    EXPECT_EQ(w().PrintImage(0, "picture.png", 10, 10, 0), -5007);
    EXPECT_EQ(w().DrawPolyline(nullptr, 0), -5008);
    EXPECT_EQ(w().DrawLine(0, 0, 1, 1), 0);
}

TEST_F(Recorder, PopSettingsReissuesWhatChanged) {
    w().PushSettings();
    EXPECT_EQ(w().SetLineWidth(5), 1);
    w().SetTextColor(0x0000FF);
    ASSERT_EQ(w().PopSettings(), 0);
    const auto& body = w().body();
    ASSERT_GE(body.size(), 4u);
    EXPECT_EQ(body[2]->CommandType, POT_SET_TEXT_COLOR);
    EXPECT_EQ(static_cast<const PPrint_Set_Text_Color&>(*body[2]).value, 0u);
    EXPECT_EQ(body[3]->CommandType, POT_SET_LINE_WIDTH);
    EXPECT_EQ(static_cast<const PPrint_Set_Line_Width&>(*body[3]).value, 1);
    EXPECT_EQ(body.size(), 4u);
}

TEST_F(Recorder, PaperSizes) {
    w().SetPaper(4, 0);
    EXPECT_EQ(w().pageSetup().width, 2970);
    EXPECT_EQ(w().pageSetup().height, 2100);
    w().SetPaper(99, 1);
    EXPECT_EQ(w().pageSetup().width, 2970);
    const std::pair<int, std::pair<int, int>> papers[] = {
        {0, {8410, 11890}},  {11, {10000, 14140}}, {22, {9170, 12970}}, {32, {280, 400}},
        {33, {8600, 12200}}, {38, {9000, 12800}},  {43, {2150, 2790}},  {44, {2150, 3550}}};
    for (const auto& [paper, size] : papers) {
        w().SetPaper(paper, 1);
        EXPECT_EQ(w().pageSetup().width, size.first) << paper;
        EXPECT_EQ(w().pageSetup().height, size.second) << paper;
    }
    w().SetMargins(100, 200, 300, 400);
    EXPECT_EQ(w().GetPrintableWidth(), 2150 - 300);
    EXPECT_EQ(w().GetPrintableHeight(), 3550 - 700);
}

// Lines fill the pages: every page holds what fits and the page counter
// matches the pages in the body.
TEST_F(Recorder, PageBreaksKeepEveryPageWithinItsHeight) {
    useFont();
    w().SetMargins(100, 100, 100, 100);
    w().NewPage();
    for (int line = 0; line < 200; ++line) {
        w().PrintText(0, 0, "line %d", line);
        w().NewLine(1);
    }
    EXPECT_EQ(w().GetPageNumber(), count(POT_NEW_PAGE));
    EXPECT_GT(w().GetPageNumber(), 2);
    const int lineHeight = w().GetLineHeight();
    int y = 0, texts = 0;
    for (const auto& c : w().body()) {
        if (c->CommandType == POT_NEW_PAGE) y = 0;
        if (c->CommandType == POT_NEW_LINE) y += lineHeight;
        if (c->CommandType == POT_TEXT) {
            EXPECT_LE(y + lineHeight, w().GetPrintableHeight());
            ++texts;
        }
    }
    EXPECT_EQ(texts, 200);
}

TEST_F(Recorder, ItemTallerThanAPageBreaksNothing) {
    useFont();
    w().NewPage();
    w().PrintText(0, 0, "first");
    w().NewLine(1);
    w().NewPage();
    ASSERT_EQ(w().StartDrawing(0, 100, 99999), 0);
    EXPECT_EQ(w().GetPageNumber(), 2);
    EXPECT_EQ(count(POT_NEW_PAGE), 2);
    EXPECT_EQ(count(POT_NEW_LINE), 1); // the earlier page is left alone
}

int twoLineHeader(PPrint* p) {
    p->PrintText(0, 0, "title");
    p->NewLine(2);
    return 150;
}

TEST_F(Recorder, HeaderIsRecordedInItsOwnListAndLeavesTheBodyAsItWas) {
    useFont();
    w().NewPage();
    w().PrintText(0, 0, "body");
    const size_t body = w().body().size();
    const int height = w().GetPrintableHeight();
    const PPrintLayout before = w().layout();
    w().SetHeader(twoLineHeader);
    ASSERT_EQ(w().header().size(), 3u);
    EXPECT_EQ(w().header()[0]->CommandType, POT_TEXT);
    EXPECT_EQ(w().header()[2]->CommandType, POT_NEW_LINE);
    EXPECT_EQ(w().body().size(), body);
    EXPECT_EQ(w().layout().x, before.x);
    EXPECT_EQ(w().layout().y, before.y);
    EXPECT_EQ(w().GetPrintableHeight(), height - 150);
    w().SetHeader(nullptr); // runs the stored producer again, afresh
    EXPECT_EQ(w().header().size(), 3u);
    EXPECT_EQ(w().GetPageNumber(), 1);
}

TEST_F(Recorder, LongTextsAreCutSafely) {
    useFont();
    w().NewPage();
    const std::string huge(20000, 'x');
    ASSERT_EQ(w().PrintText(0, 0, "%s", huge.c_str()), 0);
    EXPECT_EQ(static_cast<const PPrint_Text&>(last()).text.size(), 8191u);
    char tiny[2];
    EXPECT_EQ(w().GetPageNumberText(tiny, sizeof tiny), tiny);
    EXPECT_STREQ(tiny, "1");
    for (int i = 0; i < 10; ++i)
        w().NewPage();
    EXPECT_EQ(w().GetTotalPagesText(tiny, sizeof tiny), nullptr);
    EXPECT_EQ(w().GetTotalPagesText(nullptr, 10), nullptr);
}

} // namespace
