#pragma once
// The recorder and layout engine behind every report writer: page set-up,
// the three command lists, the layout state that each appended command
// updates, the page-break rule, tabs, fonts, images and the settings stack.
// The writers (PDF, RTF) add the output of a recorded document.
#include "PPrint/PrintFontTable.h"
#include "PPrint/PrintObj.h"
#include "velkora/PPrint.h"

#include <cstdarg>
#include <cstddef>
#include <string>
#include <vector>

// The longest text with page fields a page shows, in bytes.
inline constexpr size_t kMaxPageText = 2047;

struct PPrintPageSetup {
    int unitsPerMm = 10;
    int paper = 4;
    int orientation = 1; // 1 portrait, otherwise landscape
    int width = 2100;
    int height = 2970;
    int left = 0, right = 0, top = 0, bottom = 0;
};

// Where the next item goes and with what it is drawn.
struct PPrintLayout {
    int x = 0, y = 0;   // from the top-left of the printable area
    int lineHeight = 0; // tallest item on the current line so far
    const PPrint_Font* font = nullptr;
    int fontIndex = 0; // the font's handle, 0 without font
    uint32_t textColor = 0;
    uint32_t lineColor = 0;
    uint32_t fillColor = 0xFFFFFF;
    int lineStyle = 0;
    int lineWidth = 1;
    bool drawing = false; // a drawing area is open at (drawingX, drawingY)
    int drawingX = 0, drawingY = 0;
};

class PPrintBase : public PPrint {
public:
    int SetCodePage(int codePage) override;
    int SetHeader(PPrintProducer producer) override;
    int SetFooter(PPrintProducer producer) override;
    int SetTabTable(const int* positions, int count) override;
    int GetTabPPU(int tab) override;
    int GetCurrentTab() override;
    int GetTabAt(int position) override;
    int GetTabCount() override;
    bool SetEmbedFonts(bool embed) override;
    int PushSettings() override;
    int PopSettings() override;
    int CreatePFont(const char* name, int size, int style) override;
    int NewPage() override;
    int NewLine(int lines = 1) override;
    int SetFont(int font) override;
    uint32_t SetTextColor(uint32_t color) override;
    int PrintText(int tab, int flags, const char* format, ...) override
        __attribute__((format(printf, 4, 5)));
    int DrawText(int x, int y, int flags, int angle, const char* format, ...) override
        __attribute__((format(printf, 6, 7)));
    int DrawText(int x, int y, int flags, const char* format, ...) override
        __attribute__((format(printf, 5, 6)));
    int PrintImage(int tab, StorageIO* image, int width, int height, int grey) override;
    int PrintImage(int tab, const char* fileName, int width, int height, int grey) override;
    int DrawImage(int x, int y, StorageIO* image, int width, int height, int grey) override;
    int DrawImage(int x, int y, const char* fileName, int width, int height, int grey) override;
    int StartDrawing(int tab, int width, int height) override;
    int StopDrawing() override;
    uint32_t SetColor(uint32_t color) override;
    uint32_t SetFillColor(uint32_t color) override;
    int SetLineWidth(int width) override;
    int SetLineStyle(int style) override;
    int DrawLine(int x1, int y1, int x2, int y2) override;
    int DrawPolyline(const PPrintPoint* points, int count) override;
    int DrawPolygon(const PPrintPoint* points, int count) override;
    int DrawCircle(int x, int y, int radius) override;
    int GetTextWidth(const char* text) override;
    int GetFontAscent(const char* text) override;
    int GetLineHeight() override;
    int GetLinesLeft() override;
    int GetPrintableWidth() override;
    int GetPrintableHeight() override;
    int GetPageNumber() override;
    int SetPageOffset(int offset) override;
    void SetPaper(int paper, int orientation) override;
    void SetMargins(int left, int right, int top, int bottom) override;
    void SetUserValue(int32_t value) override { userValue_ = value; }
    int32_t GetUserValue() override { return userValue_; }
    void AddUserData(int32_t value) override;
    // No object can be attached to a writer of this library.
    int GetAttachedCount() override { return 0; }

    // What each writer adds.
    virtual double ToDeviceX(int x) = 0;
    virtual double ToDeviceY(int y) = 0;
    virtual int WriteCommand(const PPrint_Command& command) = 0;
    virtual int GetImageKind(int sourceFormat, int components) = 0;
    virtual bool CanBreakPage() = 0;
    // Pages begun - offset, and page being written - offset, as decimal
    // text; empty when the page being written - offset is not above 0; null
    // when the buffer is null or too small.
    virtual char* GetTotalPagesText(char* buffer, size_t size);
    virtual char* GetPageNumberText(char* buffer, size_t size);

    // Appends a command to the target list and updates the layout state.
    int AddCommand(std::unique_ptr<PPrint_Command> command);

    // Read-only views for writers and tests.
    const PPrintCommandList& body() const { return body_; }
    const PPrintCommandList& header() const { return header_; }
    const PPrintCommandList& footer() const { return footer_; }
    const PPrintPageSetup& pageSetup() const { return page_; }
    const PPrintLayout& layout() const { return layout_; }
    int codePage() const { return codePage_; }
    // The fonts of the writer's drawings (see PrintDC).
    velkora::pprint::PrintFontTable& drawingFonts() { return drawingFonts_; }
    int headerHeight() const { return headerHeight_; }
    int footerHeight() const { return footerHeight_; }

protected:
    explicit PPrintBase(StorageIO* sio);

    // The layout update of one command (also replayed while writing).
    void applyToLayout(const PPrint_Command& command);
    // Tab position in units; the entry after the last tab is the printable
    // width, and without tabs everything is placed at 0.
    int tabPosition(int tab) const;
    // A text as it is written on the current page: page-number placeholders
    // replaced, control characters dropped or blanked, at most 2047 bytes.
    std::string pageText(const std::string& text);
    // Re-runs the stored producer (header or footer) so that page numbers
    // are current.
    void rerunProducers();
    // Writes the commands of a header or footer list from its start state.
    void writeList(const PPrintCommandList& list, const PPrintLayout& start);

    StorageIO* sio_;
    PPrintPageSetup page_;
    PPrintLayout layout_;
    PPrintCommandList body_, header_, footer_;
    PPrintLayout headerStart_, footerStart_;
    int pageNumber_ = 0; // the page being written
    int pageCount_ = 0;  // pages begun
    int pageOffset_ = 0;
    bool embedFonts_ = true;

private:
    struct Settings {
        int font;
        uint32_t textColor, lineColor, fillColor;
        int lineStyle, lineWidth;
    };
    int runProducer(PPrintProducer producer, PPrintCommandList& list, PPrintLayout& start);
    void makeRoom(int height);
    int formatText(std::string& text, const char* format, va_list args);
    int placeText(int tab, int flags, const char* format, va_list args);
    int drawText(int x, int y, int flags, int angle, const char* format, va_list args);
    int checkTab(int tab, const char* function);
    int addShape(std::unique_ptr<PPrint_Command> shape, const char* function);
    const PPrint_Image* createImage(StorageIO* source, int width, int height, int grey);
    const PPrint_Image* createImage(const char* fileName, int width, int height, int grey);
    int checkImagePlace(int tab);
    int checkImageDraw();
    int placeImage(int tab, const PPrint_Image* image, int width, int height);
    int drawImage(int x, int y, const PPrint_Image* image, int width, int height);
    int lineHeightOfFont() const;

    PPrintCommandList* target_ = &body_;
    PPrintProducer headerProducer_ = nullptr;
    PPrintProducer footerProducer_ = nullptr;
    int headerHeight_ = 0;
    int footerHeight_ = 0;
    std::vector<int> tabs_;
    int codePage_ = 1252;
    velkora::pprint::PrintFontTable drawingFonts_;
    std::vector<Settings> settings_;
    int32_t userValue_ = 0;
};
