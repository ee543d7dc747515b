#pragma once
// The RTF writer: turns a recorded document into a Rich Text Format file
// that a word processor can edit. Text lines become paragraphs with tab
// stops, fonts and text colours go into the RTF tables, images are embedded
// as picture data (JPEG, PNG or metafile), each drawing area becomes a
// Windows metafile picture, and page breaks, header, footer and page numbers
// are RTF constructs. The reader paginates: the file breaks pages only where
// the document asks for a new page.
#include "PPrint/PrintBase.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velkora::pprint {
class RtfDrawing;
}

class PPrintRTF : public PPrintBase {
public:
    explicit PPrintRTF(StorageIO* sio);
    ~PPrintRTF() override;

    int Print() override;
    // Positions stay in units: the page's own within the text flow, the
    // drawing area's inside its metafile.
    double ToDeviceX(int x) override { return x; }
    double ToDeviceY(int y) override { return y; }
    int WriteCommand(const PPrint_Command& command) override;
    int GetImageKind(int sourceFormat, int components) override;
    bool CanBreakPage() override { return false; }
    // Outside a drawing: the RTF page-number control and a page-count field;
    // inside one (a metafile holds no fields) the numbers as text.
    char* GetTotalPagesText(char* buffer, size_t size) override;
    char* GetPageNumberText(char* buffer, size_t size) override;

private:
    void writeFontTable();
    void writeColorTable();
    void writeInfo();
    void writePageSetup();
    void writeHeaderFooter(const char* control, const PPrintCommandList& list,
                           const PPrintLayout& start);
    void writeBody();
    // Writes one command of a list and follows it in the layout; a new line
    // starts the next paragraph.
    void writeFromList(const PPrintCommandList& list, size_t index);
    // The properties of the paragraph that begins at `index`: its height and
    // the tab stops of the items placed on it, known before its text because
    // readers take tab stops only there.
    void startParagraph(const PPrintCommandList& list, size_t index);
    // Takes back an empty paragraph that a new line began, where a page or
    // a group ends.
    void dropEmptyLine();

    int writeText(const PPrint_Text& text);
    int writeTextXY(const PPrint_Text_XY& text);
    int writeImage(const PPrint_Print_Image& placed);
    int startDrawing(const PPrint_Start_Drawing& start);
    int stopDrawing();
    void drawingSetting(const PPrint_Command& command);
    void writePictureSize(int width, int height);
    void writeScaledPictureSize(int pixelWidth, int pixelHeight, int width, int height);
    // Where a text's tab stop is: its tab, less the whole part of a number
    // under decimal alignment.
    int tabPositionOf(const PPrint_Text& text) const;
    // The tab to an item's tab stop; nothing at the margin.
    void writeTab(int position);
    // A text of the current font escaped, with its page-number placeholders
    // as fields.
    std::string textWithFields(const std::string& text);
    int measuredWidth(const std::string& text, int flags) const;

    void write(std::string_view bytes) { out_ += bytes; }
    void format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    int twips(int units) const;

    std::string out_;
    size_t emptyLineAt_ = std::string::npos; // where the open, empty paragraph began
    std::vector<uint32_t> colors_;           // the colour table from index 1 (black)
    std::unique_ptr<velkora::pprint::RtfDrawing> drawing_;
    const PPrint_Start_Drawing* drawingArea_ = nullptr;
};
