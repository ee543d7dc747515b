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
#include "velkora/Export.h"

#include <cstdint>

class StorageIO;
class PPrint;

enum PPrinterType : int {
    PPRINTER_PDF = 1,
    PPRINTER_RTF = 2,
};

/// @name Text flags
/// @{
constexpr int PPRINT_TEXT_RIGHT = 2;     ///< ends at the tab
constexpr int PPRINT_TEXT_CENTER = 4;    ///< centred on the tab
constexpr int PPRINT_TEXT_DECIMAL = 8;   ///< decimal separator at the tab
constexpr int PPRINT_TEXT_HORZ = 16;     ///< horizontal (added by the writer)
constexpr int PPRINT_TEXT_VERTICAL = 32; ///< rotated by 90 degrees
/// @}

/// @{
/// Font styles.
constexpr int PPRINT_FONT_BOLD = 1;
constexpr int PPRINT_FONT_ITALIC = 2;
/// @}

/// Produces a header or footer through the writer; returns its height.
using PPrintProducer = int (*)(PPrint* writer);

struct PPrintPoint {
    int x;
    int y;
};

class VELKORA_API PPrint {
public:
    // A new writer owned by the caller, or null for a null stream (reported)
    // or an output type without a writer. The stream must be open for
    // writing when Print is called; it stays open afterwards.
    static PPrint* Get(PPrinterType type, StorageIO* sio);

    virtual ~PPrint() = default;

    virtual int SetCodePage(int codePage) = 0;
    virtual int SetHeader(PPrintProducer producer) = 0;
    virtual int SetFooter(PPrintProducer producer) = 0;
    virtual int SetTabTable(const int* positions, int count) = 0;
    virtual int GetTabPPU(int tab) = 0;
    virtual int GetCurrentTab() = 0;
    virtual int GetTabAt(int position) = 0;
    virtual int GetTabCount() = 0;
    virtual bool SetEmbedFonts(bool embed) = 0;
    virtual int PushSettings() = 0;
    virtual int PopSettings() = 0;
    virtual int CreatePFont(const char* name, int size, int style) = 0;
    virtual int NewPage() = 0;
    virtual int NewLine(int lines = 1) = 0;
    virtual int SetFont(int font) = 0;
    virtual uint32_t SetTextColor(uint32_t color) = 0;
    virtual int PrintText(int tab, int flags, const char* format, ...)
        __attribute__((format(printf, 4, 5))) = 0;
    virtual int DrawText(int x, int y, int flags, int angle, const char* format, ...)
        __attribute__((format(printf, 6, 7))) = 0;
    virtual int DrawText(int x, int y, int flags, const char* format, ...)
        __attribute__((format(printf, 5, 6))) = 0;
    virtual int PrintImage(int tab, StorageIO* image, int width, int height, int grey) = 0;
    virtual int PrintImage(int tab, const char* fileName, int width, int height, int grey) = 0;
    virtual int DrawImage(int x, int y, StorageIO* image, int width, int height, int grey) = 0;
    virtual int DrawImage(int x, int y, const char* fileName, int width, int height, int grey) = 0;
    virtual int StartDrawing(int tab, int width, int height) = 0;
    virtual int StopDrawing() = 0;
    virtual uint32_t SetColor(uint32_t color) = 0;
    virtual uint32_t SetFillColor(uint32_t color) = 0;
    virtual int SetLineWidth(int width) = 0;
    virtual int SetLineStyle(int style) = 0;
    virtual int DrawLine(int x1, int y1, int x2, int y2) = 0;
    virtual int DrawPolyline(const PPrintPoint* points, int count) = 0;
    virtual int DrawPolygon(const PPrintPoint* points, int count) = 0;
    virtual int DrawCircle(int x, int y, int radius) = 0;
    virtual int GetTextWidth(const char* text) = 0;
    virtual int GetFontAscent(const char* text) = 0;
    virtual int GetLineHeight() = 0;
    virtual int GetLinesLeft() = 0;
    virtual int GetPrintableWidth() = 0;
    virtual int GetPrintableHeight() = 0;
    virtual int GetPageNumber() = 0;
    virtual int SetPageOffset(int offset) = 0;
    virtual void SetPaper(int paper, int orientation) = 0;
    virtual void SetMargins(int left, int right, int top, int bottom) = 0;
    virtual void SetUserValue(int32_t value) = 0;
    virtual int32_t GetUserValue() = 0;
    virtual void AddUserData(int32_t value) = 0;
    virtual int GetAttachedCount() = 0;
    virtual int Print() = 0;

protected:
    PPrint() = default;
    PPrint(const PPrint&) = delete;
    PPrint& operator=(const PPrint&) = delete;
};

/// Pushes the writer's settings on construction and pops them on destruction.
class VELKORA_API PPrintSettingsHolder {
public:
    explicit PPrintSettingsHolder(PPrint* writer);
    ~PPrintSettingsHolder();
    PPrintSettingsHolder(const PPrintSettingsHolder&) = delete;
    PPrintSettingsHolder& operator=(const PPrintSettingsHolder&) = delete;

private:
    PPrint* writer_;
};

#endif ///< VELKORA_PPRINT_H
