#ifndef VELKORA_PPRINT_H
#define VELKORA_PPRINT_H
/// @file
/// The report writer interface. A caller asks PPrint::Get for a writer of an
/// output type bound to a byte stream, sets up the page, creates fonts, issues
/// text lines at tab positions, images and vector drawings, then calls Print,
/// which lays the recorded document out page by page and writes it.
///
/// Positions and sizes are integers in tenths of a millimetre. Colours are
/// 0x00BBGGRR. Text angles are in tenths of a degree. Texts are 8-bit strings
/// in the code page of the font they are printed with (SetCodePage before
/// CreatePFont).
///
/// Functions that return an int give 0 (or a handle, count or previous value
/// where a member says so) on success and a negative code on failure, after a
/// report through PDebug. The codes of the writers: -5001 no memory, -5002 an
/// empty tab table, -5003 tab positions not ascending, -5004 the font cannot
/// be created, -5005 an unknown font handle, -5006 no font selected, -5007 a
/// call not allowed inside a drawing, -5008 a call allowed only inside a
/// drawing (also a polyline or polygon of fewer than two points), -5009 the
/// image cannot be read, -5012 the output cannot be written, -5014 a tab
/// number outside the table, -5015 vertical text outside a drawing, -5016 a
/// line count below 1, -5017 PopSettings without PushSettings, -5018 a code
/// page the writers cannot print, -1 a null or unformattable format.
///
/// Texts may hold PP_CURRENT_PAGE_NUMBER and PP_TOTAL_PAGES, replaced when the
/// page is written by the page number and the page count (each less the page
/// offset; empty while the page number is not above the offset).
#include "velkora/Export.h"

#include <cstdint>

class StorageIO;
class PPrint;

/// The output types of PPrint::Get.
enum PPrinterType : int {
    PPRINTER_PDF = 1, ///< PDF 1.3, pages broken when full
    PPRINTER_RTF = 2, ///< RTF; the word processor breaks the pages
};

/// @name Text flags
/// @{
constexpr int PPRINT_TEXT_RIGHT = 2;     ///< ends at the tab
constexpr int PPRINT_TEXT_CENTER = 4;    ///< centred on the tab
constexpr int PPRINT_TEXT_DECIMAL = 8;   ///< decimal separator at the tab
constexpr int PPRINT_TEXT_HORZ = 16;     ///< horizontal (added by the writer)
constexpr int PPRINT_TEXT_VERTICAL = 32; ///< rotated by 90 degrees
/// @}

/// @name Font styles (CreatePFont), combined with |
/// @{
constexpr int PPRINT_FONT_BOLD = 1;   ///< bold
constexpr int PPRINT_FONT_ITALIC = 2; ///< italic
/// @}

/// Produces a header or footer through the writer; returns its height.
using PPrintProducer = int (*)(PPrint* writer);

/// A point of a drawing, tenths of a millimetre from the drawing's top-left.
struct PPrintPoint {
    int x; ///< to the right
    int y; ///< downwards
};

/// A report writer: records a document and writes it with Print (see the
/// file's description).
class VELKORA_API PPrint {
public:
    /// A new writer owned by the caller (released with delete), or null for a
    /// null stream (reported) or an output type without a writer. The stream
    /// must be open for writing when Print is called; it stays open
    /// afterwards and the caller keeps owning it.
    static PPrint* Get(PPrinterType type, StorageIO* sio);

    virtual ~PPrint() = default;

    /// The code page of the texts of the fonts created after it (1250 to
    /// 1254, 1256, 1257, and 932, 936, 949, 950 for Japanese, Chinese and
    /// Korean): 0, or -5018 (the code page stays).
    virtual int SetCodePage(int codePage) = 0;
    /// The producer of every page's header, run at once to measure its height
    /// (the printable height shrinks by it) and again for each page written, so
    /// that page numbers are current. Null runs the previous producer again. 0.
    virtual int SetHeader(PPrintProducer producer) = 0;
    /// As SetHeader, for the footer at the bottom of every page.
    virtual int SetFooter(PPrintProducer producer) = 0;
    /// The tab positions, ascending, from the printable area's left edge;
    /// tab `count` is the printable width, and without tabs everything stands
    /// at 0. 0, -5002 (null or no positions), -5003 or -5001.
    virtual int SetTabTable(const int* positions, int count) = 0;
    /// The position of tab `tab` (0 to the tab count), or -5014.
    virtual int GetTabPPU(int tab) = 0;
    /// The first tab at or right of the current position (the last tab when
    /// none is; 0 without tabs).
    virtual int GetCurrentTab() = 0;
    /// The first tab at or right of `position` (the last tab when none is; 0
    /// without tabs).
    virtual int GetTabAt(int position) = 0;
    /// The number of tabs in the table.
    virtual int GetTabCount() = 0;
    /// PDF: embed subsets of the TrueType fonts (on by default); returns
    /// the previous setting.
    virtual bool SetEmbedFonts(bool embed) = 0;
    /// Saves the font, colours, line width and line style on a stack; 0.
    virtual int PushSettings() = 0;
    /// Restores the settings of the last PushSettings: 0, or -5017.
    virtual int PopSettings() = 0;
    /// A font handle (1 or more) of face `name` at `size` points with
    /// PPRINT_FONT_* `style`, in the current code page; the same handle for the
    /// same font. -5004 for an empty name, a size below 1 or a face without a
    /// readable font file.
    virtual int CreatePFont(const char* name, int size, int style) = 0;
    /// Starts a new page; 0.
    virtual int NewPage() = 0;
    /// Moves down `lines` lines (the tallest item of the line, or the font's
    /// line height) to the left edge; a PDF page that is full is broken before
    /// the line. 0, or -5016 for fewer than one line.
    virtual int NewLine(int lines = 1) = 0;
    /// Selects a font handle of CreatePFont: the previous handle (0 when none
    /// was selected), or -5005.
    virtual int SetFont(int font) = 0;
    /// The colour of the texts that follow; returns the previous one.
    virtual uint32_t SetTextColor(uint32_t color) = 0;
    /// A printf-formatted text (at most 8191 bytes) on the current line at tab
    /// `tab` with PPRINT_TEXT_* `flags`: 0, or -5014, -5007 inside a drawing,
    /// -5006 without a font, -5015 for PPRINT_TEXT_VERTICAL, -1 for a null
    /// format. An empty text is not recorded.
    virtual int PrintText(int tab, int flags, const char* format, ...)
        __attribute__((format(printf, 4, 5))) = 0;
    /// A printf-formatted text in the open drawing at (x, y), turned by `angle`
    /// tenths of a degree: 0, or -5008 outside a drawing, -5006 without a font,
    /// -1 for a null format.
    virtual int DrawText(int x, int y, int flags, int angle, const char* format, ...)
        __attribute__((format(printf, 6, 7))) = 0;
    /// As the DrawText above, turned by 90 degrees when `flags` has
    /// PPRINT_TEXT_VERTICAL.
    virtual int DrawText(int x, int y, int flags, const char* format, ...)
        __attribute__((format(printf, 5, 6))) = 0;
    /// An image read from the stream (JPEG, PNG, BMP, GIF or Windows metafile,
    /// as its name ends) placed on the current line at `tab`, `width` x
    /// `height`; non-zero `grey` prints it in grey. 0, -5014, -5007 inside a
    /// drawing, -5009 when it cannot be read. The stream stays the caller's.
    virtual int PrintImage(int tab, StorageIO* image, int width, int height, int grey) = 0;
    /// As the PrintImage above, with the image read from a file.
    virtual int PrintImage(int tab, const char* fileName, int width, int height, int grey) = 0;
    /// An image in the open drawing at (x, y): 0, -5008 outside a drawing,
    /// -5009 when it cannot be read.
    virtual int DrawImage(int x, int y, StorageIO* image, int width, int height, int grey) = 0;
    /// As the DrawImage above, with the image read from a file.
    virtual int DrawImage(int x, int y, const char* fileName, int width, int height, int grey) = 0;
    /// Opens a drawing area of `width` x `height` at tab `tab` of the current
    /// line; shapes, DrawText and DrawImage place their items in it. 0, -5014,
    /// or -5007 when one is open already.
    virtual int StartDrawing(int tab, int width, int height) = 0;
    /// Closes the drawing area: 0, or -5008 when none is open.
    virtual int StopDrawing() = 0;
    /// The colour of lines that follow; returns the previous one.
    virtual uint32_t SetColor(uint32_t color) = 0;
    /// The fill colour of polygons and circles; returns the previous one.
    virtual uint32_t SetFillColor(uint32_t color) = 0;
    /// The width of lines that follow; returns the previous one.
    virtual int SetLineWidth(int width) = 0;
    /// The dash pattern of lines that follow (0 solid, 1 to 6 dashed and
    /// dotted patterns); returns the previous one.
    virtual int SetLineStyle(int style) = 0;
    /// A line in the open drawing: 0, or -5008.
    virtual int DrawLine(int x1, int y1, int x2, int y2) = 0;
    /// An open line through `count` points (two or more): 0, or -5008.
    virtual int DrawPolyline(const PPrintPoint* points, int count) = 0;
    /// A closed, filled figure of `count` points (two or more): 0, or -5008.
    virtual int DrawPolygon(const PPrintPoint* points, int count) = 0;
    /// A circle in the open drawing: 0, or -5008.
    virtual int DrawCircle(int x, int y, int radius) = 0;
    /// The width of `text` in the selected font (0 without font or text).
    virtual int GetTextWidth(const char* text) = 0;
    /// The ascent of the selected font (1 without font); `text` is not used.
    virtual int GetFontAscent(const char* text) = 0;
    /// The line height of the selected font (1 without font).
    virtual int GetLineHeight() = 0;
    /// The lines of the selected font that still fit on the page (0 without
    /// font).
    virtual int GetLinesLeft() = 0;
    /// Paper width less the left and right margins.
    virtual int GetPrintableWidth() = 0;
    /// Paper height less the margins, the header and the footer.
    virtual int GetPrintableHeight() = 0;
    /// The number of pages begun so far.
    virtual int GetPageNumber() = 0;
    /// Subtracted from the page numbers and count that texts show (values
    /// below 1 are ignored); returns the previous offset.
    virtual int SetPageOffset(int offset) = 0;
    /// The paper: `paper` is a code of the size table (4 is A4, the default;
    /// see the host guide for every code; others are ignored), `orientation`
    /// 1 portrait, any other value landscape.
    virtual void SetPaper(int paper, int orientation) = 0;
    /// The margins of the paper.
    virtual void SetMargins(int left, int right, int top, int bottom) = 0;
    /// A value the host keeps with the writer.
    virtual void SetUserValue(int32_t value) = 0;
    /// The value of SetUserValue (0 at first).
    virtual int32_t GetUserValue() = 0;
    /// Records a host value in the document's command list (not printed).
    virtual void AddUserData(int32_t value) = 0;
    /// Objects attached to the writer: always 0 (none can be).
    virtual int GetAttachedCount() = 0;
    /// Lays the document out and writes it to the stream, flushed: 0, or -5012
    /// when the stream has no name or cannot be written.
    virtual int Print() = 0;

protected:
    /// Writers come from Get.
    PPrint() = default;
    PPrint(const PPrint&) = delete;
    PPrint& operator=(const PPrint&) = delete;
};

/// Pushes the writer's settings on construction and pops them on destruction.
class VELKORA_API PPrintSettingsHolder {
public:
    /// Pushes the settings of `writer` (a null writer is reported).
    explicit PPrintSettingsHolder(PPrint* writer);
    /// Pops the settings pushed.
    ~PPrintSettingsHolder();
    PPrintSettingsHolder(const PPrintSettingsHolder&) = delete;
    PPrintSettingsHolder& operator=(const PPrintSettingsHolder&) = delete;

private:
    PPrint* writer_;
};

#endif // VELKORA_PPRINT_H
